#pragma once

#include <functional>
#include <string_view>

namespace kz2 {

// The tuning-values table lives in world generation, above the layers that also read it (the paged
// scroll views). The table installs its reader here when it is created; until then every key reads 0,
// which is what a missing key reads anyway.
namespace TuningHook {

using Reader = std::function<float(std::string_view key)>;

void setReader(Reader reader);
float valueForKey(std::string_view key);

} // namespace TuningHook

} // namespace kz2
