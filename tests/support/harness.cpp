/*
 * Drives the whole program from a test and supplies its key scripts and data files. A test queues
 * keys, for instance through a script builder, then RunScenario plays them until the program exits
 * or the keys run out, turning either exception into a plain int.
 */
#include "support/harness.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "link/options.h"
#include "operating/main_loop.h"

namespace kelp::testing {

int RunScenario(TestProgram& t) {
    // As main does: Options.ini is read before the program starts.
    t.program.options = link::ReadOptions(t.program.files());
    try {
        operating::ProgramMain(t.program);
    } catch (const ProgramExit& e) {
        return e.code;
    } catch (const ScriptEnded&) {
        return -1;
    }
}

std::string TestData(const std::string& name) {
    const char* dir = std::getenv("KELP_TEST_DATA");
    std::string path = std::string(dir ? dir : "tests/data") + "/" + name;
    // Binary mode keeps line endings as stored, so byte comparisons also hold on Windows.
    std::ifstream in(path, std::ios::binary);
    // ADD_FAILURE is non-fatal: the test is marked failed, but the caller still gets an empty
    // string.
    if (!in) ADD_FAILURE() << "missing test data " << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void FirstStartInSb(platform::fake::ScriptedKeys& k) {
    // Answers match prompts purely by position, so adding or dropping a start-up prompt shifts all
    // later keys.
    k.Type("ua3dx").Key(keys::kEnter).Type("Y").Key(keys::kEnter).Type("Y");
    k.Key(keys::kEnter).Key(keys::kEnter);
    k.Type("Ivan").Key(keys::kEnter).Type("i@example.org").Key(keys::kEnter);
    k.Type("Street").Key(keys::kEnter).Key(keys::kEnter).Key(keys::kEnter);
    k.Key(keys::kEnter).Extended(keys::kEnd).Key(keys::kEnter).Key(keys::kEnter);
}

void FirstStartInCwOnCom2(platform::fake::ScriptedKeys& k) {
    k.Type("ua3dx").Key(keys::kEnter).Type("Y").Key(keys::kEnter).Type("Y");
    // The SB script answers these two prompts with Enter alone.
    k.Extended(keys::kDown).Key(keys::kEnter).Extended(keys::kDown).Key(keys::kEnter);
    k.Type("Ivan").Key(keys::kEnter).Type("x@example.org").Key(keys::kEnter);
    k.Type("Street").Key(keys::kEnter).Type("Town").Key(keys::kEnter).Key(keys::kEnter);
    k.Key(keys::kEnter).Extended(keys::kHome).Key(keys::kEnter);
    k.Extended(keys::kDown).Key(keys::kEnter).Key(keys::kEnter).Type("N");
}

}  // namespace kelp::testing
