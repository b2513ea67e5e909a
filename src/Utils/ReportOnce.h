#pragma once

#include <string>

namespace kz2 {

// Reports the text the first time it comes, so a fault met every frame is reported once.
void reportOnce(const std::string& text);

} // namespace kz2
