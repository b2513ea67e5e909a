/*
 * Takes the lock on a temporary folder from more than one holder and compares the outcomes. A
 * second lock, first in this process and then against a forked child, is refused while the earlier
 * holder lives and granted once that holder has gone.
 */
#include "SaveFolderLock.h"

#include "../engine/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace kz2::desktop;

namespace {

using Outcome = SaveFolderLock::Outcome;

TEST(SaveFolderLock, ASecondCopyIsRefusedUntilTheFirstEnds)
{
    eng::test::TemporaryFolder folder;
    {
        const SaveFolderLock first(folder.path);
        ASSERT_EQ(first.outcome(), Outcome::Held);
        const SaveFolderLock second(folder.path);
        EXPECT_EQ(second.outcome(), Outcome::HeldByAnother);
        EXPECT_NE(second.refusal().find(folder.path), std::string::npos) << second.refusal();
    }
    EXPECT_EQ(SaveFolderLock(folder.path).outcome(), Outcome::Held) << "the lock goes with its copy";

    // Another process, as a second start of the program is, and its lock ends with it.
    int ready[2];
    int finish[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child takes the lock, reports the outcome in one byte and then blocks on the other pipe,
    // so it still holds the lock while the parent tries. _exit runs no destructors, so the end of
    // the process alone releases it.
    if (child == 0) {
        const SaveFolderLock held(folder.path);
        const char state = held.outcome() == Outcome::Held ? 'y' : 'n';
        char ignored = 0;
        const bool told = ::write(ready[1], &state, 1) == 1 && ::read(finish[0], &ignored, 1) >= 0;
        ::_exit(told ? 0 : 1);
    }
    // This read blocks until the child has tried the lock, which fixes the order of the two
    // attempts.
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    EXPECT_EQ(state, 'y');
    EXPECT_EQ(SaveFolderLock(folder.path).outcome(), Outcome::HeldByAnother);
    ASSERT_EQ(::write(finish[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(SaveFolderLock(folder.path).outcome(), Outcome::Held);
    for (int end : {ready[0], ready[1], finish[0], finish[1]}) {
        ::close(end);
    }
}

TEST(SaveFolderLock, AFolderThatTakesNoFileKeepsNothingApart)
{
    // A regular file stands where the parent directory would be, so no folder can be made below
    // it.
    eng::test::TemporaryFolder folder;
    std::ofstream(folder / "file").put('x');
    EXPECT_EQ(SaveFolderLock(folder / "file/kz2").outcome(), Outcome::Unavailable);
}

} // namespace
