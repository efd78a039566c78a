// Entry of pddl2al: the input file read once into memory, its semantic
// check, the parse, the derived predicates compiled away, then the
// translation, written only when all of it succeeded.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/exit_status.h"
#include "common/options.h"
#include "common/out_of_memory.h"
#include "common/result_file.h"
#include "pddl2al/failure.h"
#include "pddl2al/plan_to_pddl.h"
#include "pddl/derived_predicates.h"
#include "pddl/dnf.h"
#include "pddl/nondeterministic_effect.h"
#include "pddl/parser_edits.h"
#include "pddl/pddl_text.h"
#include "pddl/reader.h"
#include "pddl/semantic_check.h"
#include "pddl2al/translator.h"

namespace {

// The usage text on standard output.
void write_usage(const char* prog_name)
{
    std::cout << "USAGE:\n"
              << "  " << prog_name << " input_domain\n"
              << "\n"
              << "  Translate a conformant planning problem written in PDDL\n"
              << "  (the domain followed by the problem, in one file) into\n"
              << "  the action language and print it on standard output.\n"
              << "EXAMPLES:\n"
              << "  " << prog_name << " bomb.pddl > bomb.al\n"
              << "     Translate bomb.pddl; \"dnfplan bomb.al\" then searches\n"
              << "     for a conformant plan of the same problem.\n"
              << "\n";
}

// The usage text, exit status 1: the answer to a bad command line.
[[noreturn]] void usage(const char* prog_name)
{
    write_usage(prog_name);
    std::cout.flush();
    std::exit(common::EXIT_INPUT_ERROR);
}

// How the translation is made: the options before the input file.
struct Settings {
    bool full_grounding = false;
    bool merge_complements = false;
    bool nondeterministic = false;
    bool verbose = false;
};

// The options before the input file, as a table: what each sets, and its help.
common::OptionTable option_table(Settings& settings)
{
    // A flag's setter: it switches its setting on.
    auto on = [](bool& setting) {
        return [&setting] {
            setting = true;
            return true;
        };
    };
    common::OptionTable table;
    table.flag({"--full-grounding"}, on(settings.full_grounding),
               "Ground every binding of every action and atom. Without it,\n"
               "only the atoms and actions that relaxed reachability from\n"
               "the initial states keeps are grounded, and atoms that never\n"
               "change are folded into the laws.");
    table.flag({"--merge-complements"}, on(settings.merge_complements),
               "Write each pair of atoms that are each other's negation\n"
               "in every reachable state, such as (armed b) and\n"
               "(narmed b), as one fluent: the belief states dnfplan\n"
               "keeps become far smaller.");
    table.flag({"--nondeterministic"}, on(settings.nondeterministic),
               "Write each one-of of an action's effect as outcome laws\n"
               "(\"outcome A G K causes ...\", which dnfplan\n"
               "--nondeterministic reads) instead of refusing it. Such a\n"
               "problem is grounded in full, without merged complements.");
    table.value({"--result"}, "FILE",
                [](const std::string& file) {
                    common::open_result(file, "pddl2al");
                    return true;
                },
                "At the end of the run, write FILE: one JSON object with\n"
                "\"status\" (translated, no plan or error) and the\n"
                "\"message\" of an error.");
    table.flag({"-v"}, on(settings.verbose),
               "Print a grounding summary on standard error.");
    // Only as the one word after the program name, which main() reads first.
    table.flag({"-h", "--help"}, [] { return false; }, "Print this text.");
    return table;
}

// The usage text and the options beyond it, exit status 0.
[[noreturn]] void help(const char* prog_name)
{
    write_usage(prog_name);
    std::cout << "MORE:\n"
              << "  " << prog_name << " --plan-to-pddl TRANSLATION PLAN\n"
              << "     Print the plan file PLAN of the translation TRANSLATION\n"
              << "     (as dnfplan --plan-file writes it) as a PDDL plan file.\n"
              << "OPTIONS (before input_domain):\n";
    Settings settings;
    option_table(settings).write_help(std::cout);
    std::cout.flush();
    std::exit(common::EXIT_OK);
}

// The action language has no non-deterministic effects: an action with a
// one-of in its effect ends the run, named, with status 1.
void refuse_nondeterministic_effects(const pddl::Reader& reader)
{
    for (const pddl::Structure& action : reader.m_domain.m_action_defs) {
        if (pddl::has_nondeterministic_effect(action.m_effect)) {
            const std::string line = "ERROR: Action " + action.m_name +
                                     " has a non-deterministic effect (oneof), which the action language cannot "
                                     "express.";
            std::cerr << line << std::endl;
            common::note_result_error(line);
            std::exit(common::EXIT_INPUT_ERROR);
        }
    }
}

// An input error about the whole file: "PROG: ERROR: FILE: MESSAGE", status 1.
[[noreturn]] void fail_input(const char* prog_name, const char* path, const char* message)
{
    std::cerr << prog_name << ": ERROR: " << path << ": " << message << std::endl;
    common::note_result_error(std::string(prog_name) + ": ERROR: " + path + ": " + message);
    std::exit(common::EXIT_INPUT_ERROR);
}

// The whole input file, read once: the semantic check and the parser both
// read it, and a pipe (/dev/stdin, <(...)) can be read only once.
std::string read_input(const char* prog_name, const char* path)
{
    std::error_code code;
    if (std::filesystem::is_directory(path, code))
        fail_input(prog_name, path, "is a directory, not a PDDL file");
    std::FILE* in = std::fopen(path, "rb");
    if (in == nullptr)
        common::fail_cannot_open(prog_name, path);
    std::string text;
    char block[1 << 16];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;)
        text.append(block, got);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed)
        fail_input(prog_name, path, "cannot be read");
    return text;
}

// What the parse needs of the semantic check: whether the input is typed,
// and the text with the parser's edits made (pddl/parser_edits.h), empty
// when it needs none.
struct CheckedInput {
    bool typed = false;
    std::string edited;
};

// The semantic check of the file (pddl/semantic_check.h): its messages on
// standard error, and status 1 after an error. A file the check cannot take
// apart (unbalanced, not a domain and a problem) is left to the parser.
CheckedInput check_input(const char* prog_name, const char* path, const std::string& contents)
{
    pddl::PddlText text;
    pddl::InputError error;
    if (!text.append_text(path, contents, error)) {
        if (error.where != path)
            return {};
        std::cerr << prog_name << ": ERROR: " << error.where << ": " << error.message << std::endl;
        common::note_result_error(std::string(prog_name) + ": ERROR: " + error.where + ": " + error.message);
        std::exit(common::EXIT_INPUT_ERROR);
    }
    std::size_t domain = 0;
    std::size_t problem = 0;
    if (!pddl::find_definitions(text, domain, problem))
        return {};
    pddl::SemanticCheck check(text, domain, problem);
    check.run();
    for (const pddl::Diagnostic& d : check.diagnostics())
        std::cerr << d.text() << std::endl;
    if (check.error_count() > 0) {
        common::note_result_error(check.diagnostics().front().text());
        std::exit(common::EXIT_INPUT_ERROR);
    }
    // Types that :types lacks added, flags the grammar does not take left out.
    std::vector<pddl::ParserEdit> edits = pddl::type_edits(text, domain, check);
    const std::vector<pddl::ParserEdit> flags = pddl::requirement_edits(text, {domain, problem});
    edits.insert(edits.end(), flags.begin(), flags.end());
    // A bare :init fact list, a problem without (:domain ...).
    const std::vector<std::size_t> header = text.items(text.items(domain)[1]);
    const std::string name = header.size() > 1 && text.is_atom(header[1]) ? text[header[1]].text : "";
    const std::vector<pddl::ParserEdit> forms = pddl::problem_edits(text, problem, name);
    edits.insert(edits.end(), forms.begin(), forms.end());
    return {check.declarations().m_typed, edits.empty() ? "" : pddl::apply_edits(contents, text, edits)};
}

}  // namespace

int main(int argc, char* argv[])
{
    // Memory running out (a derived predicate's definition can multiply out)
    // ends the run with "ERROR: Out of memory." and status 3, not an abort.
    common::install_out_of_memory_handler();
    if (argc == 4 && std::string(argv[1]) == "--plan-to-pddl") {
        al::plan_to_pddl(argv[2], argv[3], std::cout);
        return common::EXIT_OK;
    }
    if (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))
        help(argv[0]);
    // The input file is the last word; every word before it is an option.
    Settings settings;
    if (argc < 2 || option_table(settings).parse(argc - 1, argv, 1))
        usage(argc >= 1 ? argv[0] : "pddl2al");
    const char* input = argv[argc - 1];
    const std::string contents = read_input(argv[0], input);
    const CheckedInput checked = check_input(argv[0], input, contents);
    const bool typed = checked.typed;

    // Standard output carries the translation and nothing else. The parser
    // reads the text in memory (an empty file as /dev/null, which fmemopen
    // may refuse).
    const std::string& parsed = checked.edited.empty() ? contents : checked.edited;
    std::FILE* in = parsed.empty() ? std::fopen("/dev/null", "r")
                                   : fmemopen(const_cast<char*>(parsed.data()), parsed.size(), "r");
    if (in == nullptr)
        fail_input(argv[0], input, "cannot be read");
    pddl::Reader reader;
    reader.m_nondeterministic_effects = true;
    reader.m_standard_reading = true;
    reader.read(in, std::cerr);
    std::fclose(in);
    if (!settings.nondeterministic)
        refuse_nondeterministic_effects(reader);
    // A domain that declares types is read typed, :typing or not; a oneof
    // keeps each of its alternatives once, as the check warned.
    pddl::Requirements& requirements = reader.m_domain.m_requirements;
    if (typed && !requirements.m_has_typing && !requirements.m_has_adl) {
        requirements.m_has_typing = true;
        if (settings.verbose)
            std::cerr << "Note: the domain declares types without :typing; it is read typed." << std::endl;
    }
    pddl::drop_repeated_alternatives(reader.m_init_formula);
    // Derived atoms hold as PDDL reads them, where their rules derive them:
    // each one of a condition becomes its rules' definition. Rules that
    // define their predicates recursively have no such definition.
    std::string reason;
    if (!pddl::compile_derived_predicates(reader, reason))
        al::fail("Not supported: " + reason + ".");
    al::Translator translator(reader, settings.full_grounding, settings.verbose ? &std::cerr : nullptr,
                              settings.merge_complements);
    translator.set_nondeterministic(settings.nondeterministic);
    std::string text;
    try {
        text = translator.translate();
    } catch (const pddl::DnfTooLarge& e) {
        al::fail_limit(std::string("Not supported: ") + e.what() + ".", e.what());
    }
    std::cout << text;
    std::cout.flush();
    common::set_result_status(common::result_status::TRANSLATED);
    return common::EXIT_OK;
}
