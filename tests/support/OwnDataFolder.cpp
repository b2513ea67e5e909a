#include "support/OwnDataFolder.h"

#include "Files/FileUtils.h"
#include "engine/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace kz2::test {
namespace {

// Before the first test the saves move to the fresh folder.
class OwnDataFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { eng::FileUtils::getInstance().setWritablePath(ownDataFolder().string() + "/"); }
};

[[maybe_unused]] const ::testing::Environment* const registered
    = ::testing::AddGlobalTestEnvironment(new OwnDataFolderEnvironment);

} // namespace

const std::filesystem::path& ownDataFolder()
{
    // Removed when the process ends.
    static const eng::test::TemporaryFolder folder;
    static const std::filesystem::path path = [] {
        if (folder.path.empty()) {
            std::perror("no data folder for the tests");
            std::abort();
        }
        return std::filesystem::path(folder.path);
    }();
    return path;
}

} // namespace kz2::test
