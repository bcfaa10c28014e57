/*
 * Holds the names and usage texts of the six instrument commands as compile-time constants, so
 * every program that forwards or runs them uses the same words. The launcher in kestro-commands
 * walks kInstrumentCommands and registers one forwarding command per entry. Command files such as
 * the devices command register their real implementation under the same name and text.
 */
#pragma once
// The commands that talk to an instrument (or run the simulator). They live in the helper
// "kestro-instrument", which links the serial, network, Bluetooth and D-Bus libraries; "kestro"
// and "kestro-commands" start without those and hand these commands over to the helper beside
// them. All three programs take the names and usage texts from here.
#include <array>

namespace kestro::cli {

// Both fields are pointers to string literals, so the texts are constant-initialised and usable by
// registrars during static initialisation, whatever the order in which files initialise.
struct CommandText {
    const char* name;
    const char* usage;
};

// Two-space indented lines; the description starts at the same column as in the other commands'
// texts.
inline constexpr CommandText kAnalyseText{
    "analyse",
    "  analyse --method FILE -o ARCHIVE [--instrument sim|tcp:HOST:PORT|serial:PATH]\n"
    "          [--kinds blank,sample,addition] [--params FILE] [--sim-truth \"Zn=0.05,Cd=0.005\"]\n"
    "          [--sim-set \"COMMAND\"]... [--seed N] [--noise SIGMA] [--speed X] [--prog-dir DIR]\n"
    "          [--quiet] [--json]\n"
    "          [--results [--by standard|addition] [--area] [--no-blank] [--repetitions] [--object NAME]\n"
    "                     [--budget] [--journal [--comment TEXT]]]\n"
    "                                  a whole analysis without windows: runs the kinds on the\n"
    "                                  instrument (or the simulator), saves the archive, prints the\n"
    "                                  result table; when the run fails, what was measured is saved\n"
    "                                  as ARCHIVE.partial.dat"};

// Laid out on its own: it starts with the full "kestro devices" and indents its description by
// four spaces.
inline constexpr CommandText kDevicesText{
    "devices",
    "kestro devices [--search SECONDS] [--filter TEXT | --all]\n"
    "    the analysers paired with this computer and those found by a search\n"
    "    (default 1 s, names containing \"QK52\"): state, number, name, address"};

// --channel takes one of A, B or C, and --three is listed as a separate flag.
inline constexpr CommandText kPrepareText{
    "prepare",
    "  prepare --current MA [--channel A|B|C] [--time S] [--level L] [--stir] [--three]\n"
    "          [--instrument sim|tcp:HOST:PORT|serial:PATH] [--speed X]\n"
    "                                  electrode preparation at a constant current, each second's\n"
    "                                  current and time left, then the instrument reset"};

// wash takes the method file as a positional word, not as --method the way analyse does.
inline constexpr CommandText kWashText{
    "wash",
    "  wash METHOD [--time S] [--level L] [--instrument sim|tcp:HOST:PORT|serial:PATH] [--speed X]\n"
    "                                  washes the cells at the method's washing potential for its\n"
    "                                  washing time (or S seconds), then switches the shaker off"};

// --tcp PORT and --pty are the alternative ways the simulator is reached; the control commands are
// listed as text examples.
inline constexpr CommandText kSimulateText{
    "simulate",
    "  simulate --tcp PORT | --pty [--truth \"Zn=0.05,Cd=0.005\"] [--sample VALC,VMNT,MAS] [--kind K]\n"
    "           [--seed N] [--noise SIGMA_UA] [--speed X] [--control PORT] [--set \"COMMAND\"]...\n"
    "                                  the instrument simulator in real time, or X times faster: it\n"
    "                                  tells each connection its clock and the workstation follows it;\n"
    "                                  control commands also on standard input and the control port\n"
    "                                  (\"status\", \"kind 3\", ...)"};

// One entry carries three forms: the measurement itself, plus show and report on a saved bundle.
// All are reached through the one name "verify".
inline constexpr CommandText kVerifyText{
    "verify",
    "  verify --conditions FILE -o BUNDLE.pov [--instrument sim|tcp:HOST:PORT|serial:PATH]\n"
    "         [--report FILE.rtf] [--template Report.rtf] [--speed X] [--method FILE] [--prog-dir DIR]\n"
    "         [--seed N] [--noise SIGMA] [--faulty A|B|C] [--quiet] [--json]\n"
    "                                  the analyser's verification without windows: three points\n"
    "                                  (washing, blank, sample, addition, result), saved as a bundle\n"
    "  verify show BUNDLE.pov [--json] the conditions and the points' results of a bundle\n"
    "  verify report BUNDLE.pov -o FILE.rtf [--template Report.rtf]\n"
    "                                  the verification report of a bundle"};

// std::array deduces the element type and the count of six from the initialisers. An entry added
// here is registered and forwarded by the launcher without other changes.
inline constexpr std::array kInstrumentCommands{kAnalyseText, kDevicesText, kPrepareText,
                                                kWashText,    kSimulateText, kVerifyText};

} // namespace kestro::cli
