#pragma once
#include "HttpGet.h"

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// One HttpGetToFile on a thread of its own, so that the windows stay drawn and answer the
// player while a server takes its time.
class TBackgroundDownload {
public:
    struct Outcome {
        HttpGetResult result;
        std::exception_ptr error; // what HttpGetToFile threw; result means nothing then
    };
    using TDone = std::function<void(const Outcome&)>;

    // Starts the download; done receives its outcome on context's thread, through its event
    // loop, unless the download was ended first or context is gone.
    TBackgroundDownload(QObject* context, std::string url, std::string target,
                        HttpTimeouts timeouts, TDone done);
    // Ends the download.
    ~TBackgroundDownload();
    TBackgroundDownload(const TBackgroundDownload&) = delete;
    TBackgroundDownload& operator=(const TBackgroundDownload&) = delete;

    // Aborts the transfer and waits for its thread; done is not called after this. Whatever
    // the download left at the target stays. Call it on context's thread.
    void End();

private:
    HttpAbort abort_;
    // Set by End(); read by the outcome on its way to done, on the same thread.
    std::shared_ptr<bool> ended_ = std::make_shared<bool>(false);
    std::thread thread_;
};
