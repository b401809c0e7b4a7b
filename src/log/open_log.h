#pragma once
// Opening the log for a session, the mode and sent-number prompts.
#include <string>
#include <string_view>

#include "ui/program.h"

namespace kelp::log {

void LookUpLog(Program& p);
void OpenLogForSession(Program& p);
void ModePrompt(Program& p);
void SentNumberPrompt(Program& p);
// Where the sent-number prompt does not run: the stored exchange, cut and normalised as the
// prompt would accept it, gives the own zone and the serial to send.
void KeepSentNumber(Program& p);

// The digits of a sent exchange with the serial made at least three digits long: no digit gives
// the zone and "001", one digit d the zone, "00" and d, two or three digits get "00" or "0"
// after the first. Four or five digits stay as they are.
std::string NormaliseSentDigits(std::string_view text, std::string_view zoneText);
// Takes a normalised exchange as the one to send: a first character that is no zone 1..7 is
// replaced by the own zone; the own zone then follows the first character and the serial the
// rest.
void TakeSentExchange(Program& p, std::string_view exchange);

// The report of a file error that ends the program: the file, the errno value and its text.
std::string FileErrorReport(std::string_view action, const std::string& name, int error);

}  // namespace kelp::log
