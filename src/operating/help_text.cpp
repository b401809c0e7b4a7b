/*
 * Holds the text of the help pane as two tables under one run of line numbers: 1..51 for the keys,
 * in three pages of 17, and 52..68 for the cluster's page. HelpLine picks the table from the line
 * number, and HelpLineIsRed decides the colour by the same number. A line put in or taken out
 * therefore shifts the page breaks and the red lines after it.
 */
#include "operating/help_text.h"

#include <algorithm>

namespace kelp::operating {

// The empty first entry makes the index equal to the line number. The pane is 26 columns wide and
// ShowHelp writes a space before each line. With too few entries this would still compile and
// leave empty lines at the end.
const std::array<std::string_view, kHelpLines + 1> kHelpText{
    "",
    "Alt+A  Set AUTO-CQ delay",
    "Alt+B  Bands \x19",
    "Alt+C  Set CQ/S&P (ORCA)",
    "Alt+D  Check Call",
    "Alt+E  Edit Log",
    "Alt+H  Help On/Off",
    "Alt+I  Inc Rec_Number",
    "Alt+J  Inc Sent_NR",
    "Alt+K  Keyboard On/Off",
    "Alt+L  Set PTT Delay",
    "Alt+N  Set New SENT_NR",
    "Alt+O  Oblasts list",
    "Alt+P  New PERIOD",
    "Alt+Q  Exit program",
    "Alt+S  Edit CW speed",
    "Alt+T  Edit CW MSGs",
    "Alt+U  Undelete last QSO",
    "Alt+V  Bands \x18",
    "Alt+W  Clear QSO",
    "Alt+X  Exit program",
    "Alt+Y  Delete last QSO",
    "Alt+Z  Auto detect ZONE",
    "Alt+0  Edit sending \"0\"",
    "Alt+1  Edit sending \"1\"",
    "Alt+9  Edit sending \"9\"",
    "Alt+F1/F2  Bands \x18\x19",
    "Alt+F9     CW Speed \x19",
    "Alt+F10    CW Speed \x18",
    "Ctrl+D     Set New DATE",
    "Ctrl+S     Sound On/Off",
    "Ctrl+T     Set UTC",
    " (only in WriteLog mode)",
    "Ctrl+W     Clear QSO",
    "Ctrl+PgUp  Inc Sent_NR",
    "Ctrl+PgDwn Dec Sent_NR",
    "Ctrl+Enter Logging QSO",
    "           (no sending)",
    "Shift+Tab  ORCA/LYNX",
    "         sending styles",
    "F1-F10   Send CW msg",
    " F10     CQ AutoSender",
    "  \x18      Edit log",
    " Ins     Send STN + NR",
    "  +      Send \"TU\"+OWN",
    "          and logging",
    "  -      Send \"TU\"+ NR",
    "          and logging",
    "  \\      Send \"?\"",
    "  *      Half-baud send",
    " Esc     Delete STN/REC",
    "        or STOP Sending",
};

const std::array<std::string_view, kHelpPage> kClusterHelpText{
    "DX CLUSTER:",
    "Alt+M  Band map On/Off",
    "Alt+O  Oblasts list",
    "Ctrl+\x18  Grab spot above",
    "Ctrl+\x19  Grab spot below",
    "Alt+G  Grab spot of call",
    "Alt+R  Send spot",
    "  Enter: send, Esc: drop",
    "Alt+F  Cluster lines",
    "Band map marks:",
    " D  dupe",
    " O  new oblast",
    " Z  new zone on band",
    " -  scores nothing",
    " bright: fresh spot",
    "CLU    cluster connected",
    "CLU?   not connected",
};

std::string_view HelpLine(int n) {
    if (n > kHelpLines) return kClusterHelpText[static_cast<std::size_t>(n - kHelpLines - 1)];
    return kHelpText[static_cast<std::size_t>(n)];
}

bool HelpLineIsRed(int n) {
    // These are line numbers in kHelpText, to be kept in step with it: 3 is Alt+C, 38 and 39 are
    // the two Shift+Tab lines.
    constexpr int kRed[] = {3, 17, 22, 38, 39};
    return std::find(std::begin(kRed), std::end(kRed), n) != std::end(kRed);
}

}  // namespace kelp::operating
