/*
 * Sets up the application, creates the main form, runs the loop, reports escaping errors.
 */
#include "program.h"

#include "application.h"
#include "form1.h"

void RunProgram() noexcept {
    try {
        Application.Initialize();
        Application.CreateForm(Form1);
        Application.Run();
    } catch (...) {
        Application.HandleException(std::current_exception());
    }
}
