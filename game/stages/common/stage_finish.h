// What every stage shows once it is finished.
#pragma once

namespace kit {

// The stage's next button.
inline constexpr const char* kNextButton = "c_btn_next.png";

}  // namespace kit
