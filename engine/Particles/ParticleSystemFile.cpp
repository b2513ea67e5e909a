/*
 * Fills an emitter from a property list: initWithFile finds and parses the file, then hands its
 * dictionary and folder to initWithDictionary. That checks the particle count, sizes the arrays,
 * reads the common and the mode keys, and last settles the emission rate and the texture. Missing
 * keys read 0, so some keys for which 0 would mislead are handled apart. An unreadable file or a
 * count out of range makes the load fail, while a missing texture is only reported.
 */
#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Files/PropertyList.h"
#include "Particles/ParticleSystem.h"

#include <algorithm>

namespace eng {
namespace {

// Far more than any effect of the game; it bounds what a damaged file can allocate.
constexpr int MostParticles = 100000;

float number(const ValueMap& dictionary, const char* key)
{
    auto found = dictionary.find(key);
    return found == dictionary.end() ? 0.0f : found->second.asFloat();
}

int integer(const ValueMap& dictionary, const char* key)
{
    auto found = dictionary.find(key);
    return found == dictionary.end() ? 0 : found->second.asInt();
}

Color4F colour(const ValueMap& dictionary, const std::string& prefix)
{
    return {number(dictionary, (prefix + "Red").c_str()), number(dictionary, (prefix + "Green").c_str()),
        number(dictionary, (prefix + "Blue").c_str()), number(dictionary, (prefix + "Alpha").c_str())};
}

std::string folderOf(std::string_view path)
{
    // The slash is kept so that a name can be appended: fx/fire.plist gives fx/, and a path
    // without a slash gives an empty folder.
    auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

} // namespace

bool ParticleSystem::initWithFile(std::string_view file)
{
    auto& files = FileUtils::getInstance();
    auto path = files.fullPathForFilename(file);
    if (path.empty()) {
        reportfOnce("{}: no such particle file", file);
        return false;
    }
    auto root = valueFromPropertyList(files.getStringFromFile(path), path);
    if (root.isNull()) {
        return false; // reported by the reader
    }
    if (root.asValueMap().empty()) {
        reportf("{}: not a particle description", path);
        return false;
    }
    return initWithDictionary(root.asValueMap(), folderOf(path));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, std::string_view folder)
{
    int count = integer(dictionary, "maxParticles");
    // Checked before anything is sized: at 100000 particles the 25 float arrays and atlasIndex
    // take about 10 MB.
    if (count < 0 || count > MostParticles) {
        reportf("particle description: {} particles is out of range", count);
        return false;
    }
    if (!initWithTotalParticles(count)) {
        return false;
    }
    readCommonKeys(dictionary);
    readModeKeys(dictionary);

    auto rate = dictionary.find("emissionRate");
    if (rate != dictionary.end()) {
        _emissionRate = rate->second.asFloat();
    } else {
        // Needs _life, so it comes after readCommonKeys. 200 particles living 4 s give 50 a
        // second, enough to replace them as they die; with no life nothing is emitted.
        _emissionRate = _life > 0 ? static_cast<float>(_totalParticles) / _life : 0.0f;
    }

    auto texture = dictionary.find("textureFileName");
    if (texture != dictionary.end() && !texture->second.asString().empty()) {
        auto name = texture->second.asString();
        auto& files = FileUtils::getInstance();
        _textureFileName = files.fullPathForFilename(std::string(folder) + name);
        if (_textureFileName.empty()) {
            _textureFileName = files.fullPathForFilename(name);
        }
        if (_textureFileName.empty()) {
            reportfOnce("{}: no such particle texture", name);
        }
    }
    return true;
}

void ParticleSystem::readCommonKeys(const ValueMap& d)
{
    // A missing duration reads 0, not the infinite -1, so emission ends after its first step.
    _duration = number(d, "duration");
    _life = number(d, "particleLifespan");
    _lifeVar = number(d, "particleLifespanVariance");
    _angle = number(d, "angle");
    _angleVar = number(d, "angleVariance");
    _sourcePosition = {number(d, "sourcePositionx"), number(d, "sourcePositiony")};
    _posVar = {number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey")};
    _startColor = colour(d, "startColor");
    _startColorVar = colour(d, "startColorVariance");
    _endColor = colour(d, "finishColor");
    _endColorVar = colour(d, "finishColorVariance");
    _startSize = number(d, "startParticleSize");
    _startSizeVar = number(d, "startParticleSizeVariance");
    _endSize = number(d, "finishParticleSize");
    _endSizeVar = number(d, "finishParticleSizeVariance");
    _startSpin = number(d, "rotationStart");
    _startSpinVar = number(d, "rotationStartVariance");
    _endSpin = number(d, "rotationEnd");
    _endSpinVar = number(d, "rotationEndVariance");
    // Anything but exactly -1 counts as 1; a missing key's 0 would otherwise wipe out the movement
    // in y.
    _yCoordFlipped = number(d, "yCoordFlipped") == -1.0f ? -1.0f : 1.0f;
    // Clamped so that the cast gives a named enumerator: 7 becomes 2, grouped.
    int positionType = std::clamp(integer(d, "positionType"), 0, 2);
    _positionType = static_cast<PositionType>(positionType);
    auto source = static_cast<unsigned>(integer(d, "blendFuncSource"));
    auto destination = static_cast<unsigned>(integer(d, "blendFuncDestination"));
    // Both keys must be present, since a missing one has read as 0, which is GL_ZERO and a valid
    // factor.
    if (d.count("blendFuncSource") && d.count("blendFuncDestination")) {
        setBlendFactors(source, destination);
    }
}

// Both modes' keys are read whichever mode is chosen, so a later setEmitterMode finds its values
// in place. An unknown emitterType such as 5 means gravity.
void ParticleSystem::readModeKeys(const ValueMap& d)
{
    int mode = integer(d, "emitterType");
    _emitterMode = mode == 1 ? Mode::Radius : mode == 2 ? Mode::Custom : Mode::Gravity;
    _gravity = {number(d, "gravityx"), number(d, "gravityy")};
    _speed = number(d, "speed");
    _speedVar = number(d, "speedVariance");
    _radialAccel = number(d, "radialAcceleration");
    _radialAccelVar = number(d, "radialAccelVariance");
    _tangentialAccel = number(d, "tangentialAcceleration");
    _tangentialAccelVar = number(d, "tangentialAccelVariance");
    _rotationIsDir = d.count("rotationIsDir") && d.at("rotationIsDir").asBool();
    // The radius runs from maxRadius at birth to minRadius at the end of life, so particles move
    // inwards when maxRadius is the larger.
    _startRadius = number(d, "maxRadius");
    _startRadiusVar = number(d, "maxRadiusVariance");
    _endRadius = number(d, "minRadius");
    _endRadiusVar = number(d, "minRadiusVariance");
    _rotatePerSecond = number(d, "rotatePerSecond");
    _rotatePerSecondVar = number(d, "rotatePerSecondVariance");
}

} // namespace eng
