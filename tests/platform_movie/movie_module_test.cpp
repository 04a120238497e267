#include "platform/movie/movie_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/testgame/temp_game.h"

namespace {

using platform::LoadMovieModule;

TEST(MovieModule, IsLookedForWhereTheBuildPutItThenBesideTheProgram) {
    const std::vector<std::string> candidates = platform::MovieModuleCandidates();
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], TM_MOVIE_MODULE_FILE);
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(candidates[1], (program.parent_path() / std::filesystem::path(TM_MOVIE_MODULE_FILE).filename()).string());
}

TEST(MovieModule, ACandidateThatDoesNotLoadIsNamedAndTheNextIsTried) {
    tools::TempGame dir;
    dir.AddFile("not_a_library.so", std::string_view("text, not a shared object\n"));
    const std::string missing = dir.Path("missing.so");
    const std::string notLibrary = dir.Path("not_a_library.so");
    struct Case {
        const char* what;
        std::vector<std::string> candidates;
        bool loads;
        std::vector<std::string> said;  // each in the one line of the error
    };
    const Case cases[] = {
        {"missing", {missing}, false, {missing}},
        {"no shared object", {notLibrary}, false, {notLibrary}},
        // The C library loads, but has no movie entry.
        {"no entry", {"libc.so.6"}, false, {"libc.so.6", platform::MOVIE_MODULE_ENTRY}},
        {"every one failing", {missing, notLibrary}, false, {missing, notLibrary}},
        {"nowhere to look", {}, false, {}},
        {"the module after a missing one", {missing, TM_MOVIE_MODULE_FILE}, true, {}},
        {"the module", {TM_MOVIE_MODULE_FILE}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::MovieModuleLoad load = LoadMovieModule(c.candidates);
        EXPECT_EQ(load.open != nullptr, c.loads);
        EXPECT_EQ(load.error.empty(), c.loads) << load.error;
        EXPECT_EQ(load.error.find('\n'), std::string::npos) << load.error;
        for (const std::string& part : c.said) EXPECT_NE(load.error.find(part), std::string::npos) << load.error;
    }
}

TEST(MovieModule, ItsEntryAnswersAFileThatIsNoMovieWithNone) {
    const platform::MovieOpenFunction open = LoadMovieModule({TM_MOVIE_MODULE_FILE}).open;
    ASSERT_TRUE(open);
    tools::TempGame dir;
    dir.AddFile("OP.AVI", std::string_view("RIFF, and then nothing a demuxer reads"));
    for (const std::string& path : {dir.Path("OP.AVI"), dir.Path("missing.avi")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(std::unique_ptr<platform::MovieDecoder>(open(path.c_str())), nullptr);
    }
}

}  // namespace
