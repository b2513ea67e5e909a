/*
 * Gives callers one shared set of makers, created empty on first use.
 */
#include "Generation/SceneObjectMakers.h"

namespace kz2 {

SceneObjectMakers& sceneObjectMakers()
{
    static SceneObjectMakers makers;
    return makers;
}

} // namespace kz2
