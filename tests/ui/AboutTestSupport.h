#pragma once
// What the About box tests share: a box that opens nothing on the desktop and whose automatic
// update check goes nowhere unless a test points it at its own server.
#include "ScriptedHttpServer.h"
#include "uDLGAbout.h"

#include <memory>
#include <string>
#include <vector>

// A box whose opened URLs land in opened, as the bytes handed to the desktop.
struct InterceptedAboutBox {
    explicit InterceptedAboutBox(const std::string& updateFileURL = ClosedPortUrl())
        : box(std::make_unique<TfrmDLGAbout>(
              nullptr, [this](const std::string& url) { opened.push_back(url); })) {
        box->SetUpdateFileURL(updateFileURL);
    }

    static std::string ClosedPortUrl() {
        return "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/ZentrelV2.norvaneUDF";
    }

    template <typename Widget> Widget* Find(const char* name) const {
        return box->findChild<Widget*>(name);
    }

    std::vector<std::string> opened;
    std::unique_ptr<TfrmDLGAbout> box;
};
