#pragma once

#include "../BuiltContent.h"

#include "Core/Physics/PhysicsShapeCache.h"
#include "Factory/EntityFactory.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"

namespace kz2::test {

// Readies a 640x960 picture of the default world drawn from the built content: its sheet, shapes,
// theme folder and a fresh registry.
inline void prepareOriginalWorldDrawing()
{
    eng::Director::getInstance()->setFrameSize({640, 960});
    eng::Director::getInstance()->setDesignResolutionSize({640, 960});
    loadBuiltSheet(SheetTextures::Afresh);
    physics::PhysicsShapeCache::getInstance().reset();
    resourceHelper::clearThemeFolders();
    resourceHelper::setThemeFolder("original");
    EntityFactory::clear();
    EntityFactory::prepareFactory();
}

} // namespace kz2::test
