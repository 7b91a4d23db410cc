#include "form1.h"

#include "document_catalogue.h"
#include "export_folder.h"
#include "form1_definition.h"
#include "open_embedded_document.h"

#include <array>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

// The catalogue row of the button named `controlName`, looked up while the
// program is built, as the window's definition does: a name without a row
// does not compile.
consteval const TDocumentEntry& Row(std::string_view controlName) { return CatalogueRow(controlName); }

}  // namespace

TForm1::TForm1(TApplication& owner) : TForm(owner) {
    Load(Form1Definition);
    // The folder exists, where it can be made, before any button can be pressed.
    EnsureExportFolder();
    RemoveStaleTemporaryFiles();
}

TNotifyEvent TForm1::FindMethod(std::string_view name) {
    using Handler = void (TForm1::*)(TObject*);
    static constexpr std::array<std::pair<std::string_view, Handler>, 7> kPublished{{
        {"Button1Click", &TForm1::Button1Click},
        {"Button5Click", &TForm1::Button5Click},
        {"Button6Click", &TForm1::Button6Click},
        {"Button71Click", &TForm1::Button71Click},
        {"Button38Click", &TForm1::Button38Click},
        {"Button2Click", &TForm1::Button2Click},
        {"Button3Click", &TForm1::Button3Click},
    }};
    for (const auto& [published, handler] : kPublished) {
        if (published == name) return [this, handler](TObject* sender) { (this->*handler)(sender); };
    }
    return TForm::FindMethod(name);
}

void TForm1::Button1Click(TObject*) { OpenEmbeddedDocument(Row("Button1"), Handle()); }
void TForm1::Button5Click(TObject*) { OpenEmbeddedDocument(Row("Button5"), Handle()); }
void TForm1::Button6Click(TObject*) { OpenEmbeddedDocument(Row("Button6"), Handle()); }
void TForm1::Button71Click(TObject*) { OpenEmbeddedDocument(Row("Button71"), Handle()); }
void TForm1::Button38Click(TObject*) { OpenEmbeddedDocument(Row("Button38"), Handle()); }
void TForm1::Button2Click(TObject*) { OpenEmbeddedDocument(Row("Button2"), Handle()); }
void TForm1::Button3Click(TObject*) { OpenEmbeddedDocument(Row("Button3"), Handle()); }
