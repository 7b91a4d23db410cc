/*
 * Builds the forms and helpers the window tests share: a gtest environment initializes the
 * Application once before any test, and each TestForm loads its definition in its constructor.
 * Handler names are looked up in the test's map first, and every window made for any TestForm adds
 * to one shared static count. The helpers turn controls and errors into values a test can compare.
 */
#include "test_form.h"

#include "parked_exception.h"

#include <stdexcept>

namespace test {

namespace {

// The window system is set up once, as the program does before its first form.
class WindowSystem : public ::testing::Environment {
public:
    void SetUp() override { Application.Initialize(); }
};
const auto* const kWindowSystem = ::testing::AddGlobalTestEnvironment(new WindowSystem);

}  // namespace

TestForm::TestForm(const TFormDefinition& definition, std::map<std::string, TNotifyEvent> handlers)
    : TForm(Application), handlers_(std::move(handlers)) {
    // handlers_ is filled in the initializer list before Load runs, so lookups made while loading
    // see the test's map.
    Load(definition);
}

TNotifyEvent TestForm::FindMethod(std::string_view name) {
    const auto found = handlers_.find(std::string(name));
    // A name absent from the map falls back to the form's own lookup.
    return found != handlers_.end() ? found->second : TForm::FindMethod(name);
}

TNativeWindow* TestForm::CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) {
    ++windowsMade;
    return TForm::CreateWindowHandle(parent, bounds);
}

TFormDefinition FormOf(std::string_view className, std::span<const TControlDefinition> controls) {
    return {.className = className,
            .caption = "Test",
            .left = 40,
            .top = 40,
            .clientWidth = 300,
            .clientHeight = 250,
            .font = kFont,
            .controls = controls};
}

namespace {

// Depth first: a match inside an earlier child's subtree wins over a later sibling of the same
// name.
TControl* Find(const TControl& parent, std::string_view name) {
    for (TControl* child : parent.Children()) {
        if (child->Name() == name) return child;
        if (TControl* found = Find(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

TControl& Child(const TControl& parent, std::string_view name) {
    if (TControl* found = Find(parent, name)) return *found;
    // This is a runtime_error, not an Exception, so MessageOf lets it pass through.
    throw std::runtime_error("no control " + std::string(name));
}

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.Message();
    }
    return "no exception";
}

std::vector<std::string> ParkedMessages() {
    std::vector<std::string> messages;
    // Drains until nothing is parked; a thrown int comes out as "not an Exception".
    while (std::exception_ptr error = TakeParkedException()) {
        try {
            std::rethrow_exception(error);
        } catch (const Exception& exception) {
            messages.push_back(exception.Message());
        } catch (...) {
            messages.push_back("not an Exception");
        }
    }
    return messages;
}

}  // namespace test
