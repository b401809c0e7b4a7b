// The broadcast packets as an XML parser reads them back: every field in its place, every
// value whatever its bytes, and the units the station's other programs expect.
#include "link/broadcast_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/xml_packets.h"

namespace kelp::testing {
namespace {

// Each value goes out through EncodeSpot and comes back through ParsePacket, so what counts is the
// text a receiver ends up with, not the exact escape sequences in the packet. Markup survives
// unchanged, control characters vanish, and bytes that are not valid UTF-8 turn into question
// marks.
TEST(BroadcastXml, EscapedValuesComeBackAsTheyWereOrAsValidText) {
    // The byte cases are exact. A value holding a NUL needs its length given, or the string would
    // end there. "B" stands in a literal of its own because a hex escape takes in every hex digit
    // that follows, and B is one. The overlong and surrogate case has 2 + 3 bytes and expects five
    // question marks: one for each bad byte, not one for each bad sequence.
    const struct {
        const char* name;
        std::string value, parsed;
    } cases[] = {
        {"markup characters", "<a href=\"x\">&'</a>", "<a href=\"x\">&'</a>"},
        {"an entity-looking text stays text", "&amp; &#0;", "&amp; &#0;"},
        {"a closing tag in a comment", "</comment><call>X</call>", "</comment><call>X</call>"},
        {"control characters and BEL left out", std::string("CQ\a\a TEST\r\n\t\x1b[0m\x7f", 17),
         "CQ TEST[0m"},
        {"a NUL byte left out", std::string("R\0A", 3), "RA"},
        {"valid UTF-8 kept", "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 \xe2\x82\xac",
         "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 \xe2\x82\xac"},
        {"stray and cut bytes as ?",
         "A\xff\xfe"
         "B\xd0",
         "A??B?"},
        {"overlong and surrogate forms as ?", "\xc0\xaf\xed\xa0\x80", "?????"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link::SpotPacket spot;
        // The same value fills a free-text field and the callsign, so escaping has to work for
        // both and not just where odd text is likely.
        spot.comment = c.value;
        spot.dxCall = c.value;
        const ParsedPacket parsed = ParsePacket(link::EncodeSpot(spot));
        // A packet that does not parse ends the whole test here, since its fields would mean
        // nothing; the raw packet is printed to show which bytes broke it.
        ASSERT_TRUE(parsed.ok) << parsed.error << "\n" << link::EncodeSpot(spot);
        EXPECT_EQ(parsed["comment"], c.parsed);
        EXPECT_EQ(parsed["dxcall"], c.parsed);
        // Ten is the length of the spot tag list in the next test. If "</comment><call>X</call>"
        // went out unescaped, it would close its element early and add a call element.
        EXPECT_EQ(parsed.fields.size(), 10u);
    }
}

TEST(BroadcastXml, EachPacketHasItsRootAndItsFieldsInOrder) {
    // Just two fields are set. The full tag list is still expected below, so a field without a
    // value must be written as an element and not left out.
    link::ContactPacket contact;
    contact.call = "RA6AA";
    contact.id = "0123456789ab";
    // The comparison covers order, spelling and case: XML names are case-sensitive, so "ID" and
    // "id" would be different elements. A new field in the encoder has to be added here at the
    // same place.
    const std::vector<std::string> contactTags = {"app",
                                                  "contestname",
                                                  "contestnr",
                                                  "timestamp",
                                                  "mycall",
                                                  "operator",
                                                  "band",
                                                  "rxfreq",
                                                  "txfreq",
                                                  "mode",
                                                  "call",
                                                  "countryprefix",
                                                  "wpxprefix",
                                                  "stationprefix",
                                                  "continent",
                                                  "snt",
                                                  "sntnr",
                                                  "rcv",
                                                  "rcvnr",
                                                  "gridsquare",
                                                  "exchange1",
                                                  "section",
                                                  "comment",
                                                  "qth",
                                                  "name",
                                                  "power",
                                                  "misctext",
                                                  "zone",
                                                  "prec",
                                                  "ck",
                                                  "ismultiplier1",
                                                  "ismultiplier2",
                                                  "ismultiplier3",
                                                  "points",
                                                  "radionr",
                                                  "RoverLocation",
                                                  "RadioInterfaced",
                                                  "NetworkedCompNr",
                                                  "IsOriginal",
                                                  "NetBiosName",
                                                  "IsRunQSO",
                                                  "Run1Run2",
                                                  "ContactType",
                                                  "StationName",
                                                  "ID",
                                                  "IsClaimedQso",
                                                  "oldcall"};
    // A new contact and a replaced one share the same body; the flag changes the root element and
    // nothing else that is checked here.
    for (const bool replace : {false, true}) {
        const ParsedPacket p = ParsePacket(link::EncodeContact(contact, replace));
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.root, replace ? "contactreplace" : "contactinfo");
        EXPECT_EQ(p.Tags(), contactTags);
        EXPECT_EQ(p["app"], "KELP");
        EXPECT_EQ(p["call"], "RA6AA");
        EXPECT_EQ(p["ID"], "0123456789ab");
    }

    // A deletion carries a short body of its own with the contact number after the call, so it
    // cannot be checked against the contact list above.
    link::ContactDeletePacket deleted;
    deleted.call = "RA6AA";
    const ParsedPacket d = ParsePacket(link::EncodeContactDelete(deleted));
    EXPECT_EQ(d.root, "contactdelete");
    EXPECT_EQ(d.Tags(), (std::vector<std::string>{"app", "timestamp", "call", "contestnr",
                                                  "StationName", "ID"}));

    // A default-constructed packet is enough to check the root and the tag order, because unset
    // values still produce their elements.
    const ParsedPacket r = ParsePacket(link::EncodeRadio(link::RadioPacket{}));
    EXPECT_EQ(r.root, "RadioInfo");
    EXPECT_EQ(r.Tags(), (std::vector<std::string>{
                            "app", "StationName", "RadioNr", "Freq", "TXFreq", "Mode", "OpCall",
                            "IsRunning", "FocusEntry", "Antenna", "Rotors", "FocusRadioNr",
                            "IsStereo", "IsSplit", "ActiveRadioNr", "IsTransmitting",
                            "FunctionKeyCaption", "RadioName", "IsConnected"}));
    // Flags travel as words with a capital letter, so a change to "false" or "0" fails here.
    EXPECT_EQ(r["IsConnected"], "False");

    const ParsedPacket s = ParsePacket(link::EncodeSpot(link::SpotPacket{}));
    EXPECT_EQ(s.root, "spot");
    EXPECT_EQ(s.Tags(),
              (std::vector<std::string>{"app", "StationName", "dxcall", "frequency", "spottercall",
                                        "timestamp", "action", "mode", "comment", "status"}));
}

// Both texts are rounded, not cut. 14025355 Hz is 1402535.5 tens of hertz and gives 1402536; in
// kilohertz it is 14025.355 and gives 14025.4. 28999996 Hz shows the carry running through every
// digit, to 2900000 and 29000.0. Zero still yields a digit, and the kilohertz text keeps its
// decimal even when that is 0.
TEST(BroadcastXml, Units) {
    const struct {
        std::int64_t hz;
        const char* tenHz;
        const char* khz;
    } frequencies[] = {{14025340, "1402534", "14025.3"},
                       {14025355, "1402536", "14025.4"},
                       {1838000, "183800", "1838.0"},
                       {28999996, "2900000", "29000.0"},
                       {0, "0", "0.0"}};
    for (const auto& f : frequencies) {
        EXPECT_EQ(link::TenHzText(f.hz), f.tenHz) << f.hz;
        EXPECT_EQ(link::KhzText(f.hz), f.khz) << f.hz;
    }
    // One-digit parts are padded with a zero, so the text has a fixed width and sorts by time.
    EXPECT_EQ(link::TimestampText({2027, 1, 2, 3, 4, 5}), "2027-01-02 03:04:05");
    EXPECT_EQ(link::TimestampText({2026, 12, 31, 23, 59, 0}), "2026-12-31 23:59:00");
}

}  // namespace
}  // namespace kelp::testing
