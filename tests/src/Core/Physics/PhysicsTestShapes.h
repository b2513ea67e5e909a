/*
 * Builds shape files for the tests and captures the reports made while they are read. The fixture
 * helpers nest values from points up to bodies, and ShapeFile wraps these in the root map, writes
 * them as a property list and deletes the file at the end of its life. ReportLog swaps the report
 * sink for as long as it lives.
 */
#pragma once

#include "Base/Report.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Files/PropertyList.h"
#include "Files/Value.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kz2::testing {

inline std::string pointText(float x, float y)
{
    return "{" + std::to_string(x) + "," + std::to_string(y) + "}";
}

// A polygon fixture entry in points.
inline eng::Value polygonFixture(const std::vector<std::vector<std::pair<float, float>>>& polygons,
    int category = 1, int mask = 0xFFFF, int sensor = 0)
{
    eng::ValueVector all;
    for (const auto& polygon : polygons) {
        eng::ValueVector points;
        for (const auto& [x, y] : polygon) {
            points.emplace_back(pointText(x, y));
        }
        all.emplace_back(std::move(points));
    }
    return eng::ValueMap {{"fixture_type", "POLYGON"}, {"polygons", std::move(all)},
        {"filter_categoryBits", category}, {"filter_maskBits", mask}, {"isSensor", sensor},
        {"density", 1.0f}};
}

inline eng::Value boxFixture(
    float halfWidth, float halfHeight, int category = 1, int mask = 0xFFFF, int sensor = 0)
{
    // Corners run counterclockwise from the lower left around the body's origin, so a half width
    // of 16 gives a box 32 wide.
    return polygonFixture({{{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight},
                              {-halfWidth, halfHeight}}},
        category, mask, sensor);
}

inline eng::Value body(eng::ValueVector fixtures)
{
    return eng::ValueMap {{"anchorpoint", "{0.5,0.5}"}, {"fixtures", std::move(fixtures)}};
}

// Writes a shape file into a temporary folder and removes it again.
class ShapeFile {
public:
    // The process id keeps test processes running side by side apart. Within one process, two live
    // files need different names.
    ShapeFile(const std::string& name, eng::ValueMap bodies, eng::Value ptmRatio = 32.0f)
        : _path((std::filesystem::temp_directory_path()
            / ("kz2-" + name + "-" + std::to_string(::getpid()) + ".plist"))
                    .string())
    {
        eng::ValueMap metadata;
        if (!ptmRatio.isNull()) {
            metadata.emplace("ptm_ratio", ptmRatio);
        }
        const eng::ValueMap root {{"metadata", std::move(metadata)}, {"bodies", std::move(bodies)}};
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(_path) << eng::propertyListFromValueMap(root);
    }
    ~ShapeFile() { std::filesystem::remove(_path); }
    // A copy would remove the file while the first object still needs it.
    ShapeFile(const ShapeFile&) = delete;
    ShapeFile& operator=(const ShapeFile&) = delete;

    const std::string& path() const { return _path; }

private:
    std::string _path;
};

// Collects reports for the test's life.
class ReportLog {
public:
    ReportLog()
        : _previous(eng::setReportSink([this](std::string_view text) { lines.emplace_back(text); }))
    {
    }
    // Puts the former sink back, so nested logs must end in reverse order of their creation.
    ~ReportLog() { eng::setReportSink(std::move(_previous)); }
    // The installed sink holds this object's address, so a copy would not receive any reports.
    ReportLog(const ReportLog&) = delete;
    ReportLog& operator=(const ReportLog&) = delete;

    // Declared before _previous, whose initializer installs the sink: the list must exist before a
    // report can arrive.
    std::vector<std::string> lines;

private:
    eng::ReportSink _previous;
};

} // namespace kz2::testing
