// The calculator's one window: eight restriction boxes and the value they make.
#pragma once

#include "forms/Forms.h"
#include "forms/StdCtrls.h"

// The design the build embeds from Unit1.dfm.
extern const forms::TDesignText Unit1_dfm;

class TForm1 : public TForm {
public:  // bound by name to the stored design
    TCheckBox* CheckBox1 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TCheckBox* CheckBox3 = nullptr;
    TCheckBox* CheckBox4 = nullptr;
    TCheckBox* CheckBox5 = nullptr;
    TCheckBox* CheckBox6 = nullptr;
    TCheckBox* CheckBox7 = nullptr;
    TCheckBox* CheckBox8 = nullptr;
    TEdit* Edit1 = nullptr;
    void CheckBox1Click(TObject* Sender);

public:
    static constexpr std::string_view ClassName = "TForm1";
    // Any other design than the embedded one is for tests that break it on
    // purpose. A design that does not fit leaves the form with Error() set.
    explicit TForm1(TComponent* Owner, const forms::TDesignText& Design = Unit1_dfm);
};

extern TForm1* Form1;
