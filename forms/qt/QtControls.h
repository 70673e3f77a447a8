// The Qt 6 Widgets peers behind TForm, TCheckBox and TEdit. Text crosses the
// boundary as UTF-8 and becomes QString there; positions and sizes are the
// design's own numbers taken as Qt's device-independent pixels, because Qt
// already scales those for the screen's density (scaling them here as well
// would make a 24-pixel margin 48 on a 2x screen, then 96 on the screen).
#pragma once

#include <memory>

#include "forms/Native.h"

namespace forms::qt {

class Backend final : public forms::native::Backend {
public:
    std::unique_ptr<forms::native::Form> CreateForm(TForm& Form) override;
    std::unique_ptr<forms::native::Control> CreateCheckBox(TCheckBox& Box, forms::native::Form& Parent) override;
    std::unique_ptr<forms::native::Control> CreateEdit(TEdit& Edit, forms::native::Form& Parent) override;
};

}  // namespace forms::qt
