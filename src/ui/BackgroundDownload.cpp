/*
 * Runs one download on a thread of its own and posts its outcome to the context's thread. A shared
 * flag lets End stop a queued outcome from reaching done.
 */
#include "BackgroundDownload.h"

TBackgroundDownload::TBackgroundDownload(QObject* context, std::string url, std::string target,
                                         HttpTimeouts timeouts, TDone done) {
    thread_ = std::thread([this, context, url = std::move(url), target = std::move(target),
                           timeouts, done = std::move(done), ended = ended_] {
        // Stays "aborted" when HttpGetToFile throws, and error is filled in instead.
        Outcome outcome{{HttpGetStatus::Aborted, {}}, nullptr};
        try {
            outcome.result = HttpGetToFile(url, target, timeouts, &abort_);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        // Queued, so done runs on context's thread; Qt drops the call when context is destroyed
        // first.
        QMetaObject::invokeMethod(
            context,
            [done, ended, outcome] {
                if (!*ended)
                    done(outcome);
            },
            Qt::QueuedConnection);
    });
}

TBackgroundDownload::~TBackgroundDownload() {
    End();
}

void TBackgroundDownload::End() {
    *ended_ = true;
    abort_.Abort();
    if (thread_.joinable())
        thread_.join();
}
