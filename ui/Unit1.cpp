#include "ui/Unit1.h"

#include <array>

#include "calc/BindFlags.h"
#include "text/Decimal.h"

TForm1* Form1 = nullptr;

namespace {

// The boxes in table order: box i shows calc::BindFlags[i].
std::array<TCheckBox*, calc::BindFlagCount> Boxes(const TForm1& f) {
    return {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4,
            f.CheckBox5, f.CheckBox6, f.CheckBox7, f.CheckBox8};
}

}  // namespace

TForm1::TForm1(TComponent* Owner, const forms::TDesignText& Design) : TForm(Owner) {
    const bool read = ReadDesign(Design, TPublished(ClassName)
                                             .Field("CheckBox1", CheckBox1)
                                             .Field("CheckBox2", CheckBox2)
                                             .Field("CheckBox3", CheckBox3)
                                             .Field("CheckBox4", CheckBox4)
                                             .Field("CheckBox5", CheckBox5)
                                             .Field("CheckBox6", CheckBox6)
                                             .Field("CheckBox7", CheckBox7)
                                             .Field("CheckBox8", CheckBox8)
                                             .Field("Edit1", Edit1)
                                             .Method("CheckBox1Click", TNotifyEvent::Of<&TForm1::CheckBox1Click>(this)));
    if (!read) return;
    // The captions live in the table alone; a box the table names otherwise
    // would show one restriction and count another, so that stops the start.
    const auto boxes = Boxes(*this);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->Name != calc::BindFlags[i].CheckBox) {
            Fail({"row ", text::Decimal(static_cast<unsigned>(i) + 1), " of the binding table names ",
                  calc::BindFlags[i].CheckBox, ", not ", boxes[i]->Name});
            return;
        }
        boxes[i]->Caption = std::string(calc::BindFlags[i].Caption);
    }
}

// Runs after every change of any box's state, whoever made it: recomputes the
// value from all eight boxes, e.g. 禁止丢 and 禁止交易 checked give 1 + 2 = "3".
void TForm1::CheckBox1Click(TObject* /*Sender*/) {
    calc::BindStates states{};
    const auto boxes = Boxes(*this);
    for (std::size_t i = 0; i < boxes.size(); ++i) states[i] = boxes[i]->Checked;
    Edit1->Text = calc::BindValueText(calc::CalcBindValue(states));
}
