#pragma once

#include "form.h"

// The program's main window: the book's cover and one button per document.
// Its controls live in the definition; the code only handles their clicks.
class TForm1 : public TForm {
public:
    explicit TForm1(TApplication& owner);

    void Button1Click(TObject* Sender);
    void Button5Click(TObject* Sender);
    void Button6Click(TObject* Sender);
    void Button71Click(TObject* Sender);
    void Button38Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);

protected:
    TNotifyEvent FindMethod(std::string_view name) override;
};

extern TForm1* Form1;
