/*
 * Holds one process-wide reader, created empty on first use, and forwards each key to it.
 */
#include "Core/TuningHook.h"

#include <utility>

namespace kz2::TuningHook {
namespace {

Reader& reader()
{
    static Reader installed;
    return installed;
}

} // namespace

void setReader(Reader newReader)
{
    reader() = std::move(newReader);
}

float valueForKey(std::string_view key)
{
    return reader() ? reader()(key) : 0.0f;
}

} // namespace kz2::TuningHook
