/*
 * Adopts forms and gives the default error report. HandleException shows the given error, then
 * every parked one, each through ShowOne, which rethrows it to tell an Exception from anything
 * else.
 */
#include "application.h"

#include "exceptions.h"
#include "form.h"
#include "message_box.h"
#include "parked_exception.h"
#include "report_text.h"

TApplication Application;

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
    ShowOne(error);
    ShowParkedExceptions();
}

void TApplication::ShowParkedExceptions() noexcept {
    // A box's own loop may park more errors; each gets its box after this one.
    while (std::exception_ptr error = TakeParkedException()) ShowOne(error);
}

void TApplication::ShowOne(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& exception) {
        ShowException(exception);
    } catch (...) {
        ShowException(Exception(""));
    }
}

void TApplication::ShowException(const Exception& error) noexcept {
    // Before any form exists, the box has no owner window.
    const WindowRef owner = mainForm_ ? mainForm_->Handle() : WindowRef{};
    ShowErrorBox(owner, title_, ReportText(error.Message()));
}
