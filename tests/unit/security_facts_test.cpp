// Who owns a file or a folder and whether anyone but the reader, the system
// and the administrators may change it, judged from security descriptors
// built by hand: Wine keeps none that a program sets, so the judgement is
// tested on the descriptors Windows gives.
#include "owners.h"
#include "private_security.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <string>

namespace {

// Another user of the same computer.
constexpr wchar_t kAnother[] = L"S-1-5-21-1004336348-1177238915-682003330-1001";

struct Descriptor {
    const char* name;
    // SDDL; READER stands for the reader's SID.
    std::wstring sddl;
    TOwner owner;
    bool othersMayChange;
};

class SecurityFacts : public ::testing::TestWithParam<Descriptor> {};

TEST_P(SecurityFacts, TellWhoOwnsItAndWhetherOthersMayChangeIt) {
    std::wstring sddl = GetParam().sddl;
    const std::wstring reader = test::CurrentUserSid();
    ASSERT_FALSE(reader.empty());
    for (std::size_t at; (at = sddl.find(L"READER")) != std::wstring::npos;) sddl.replace(at, 6, reader);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                                     nullptr));
    PSID owner = nullptr;
    PACL dacl = nullptr;
    BOOL defaulted = FALSE, present = FALSE;
    ASSERT_TRUE(GetSecurityDescriptorOwner(descriptor, &owner, &defaulted));
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted));
    const TSecurityFacts facts = SecurityFactsOf(owner, present ? dacl : nullptr);
    LocalFree(descriptor);
    EXPECT_EQ(facts.owner, GetParam().owner);
    EXPECT_EQ(facts.othersMayChange, GetParam().othersMayChange);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecurityFacts,
    ::testing::Values(
        // What the program gives its own folders and files.
        Descriptor{"TheReadersAlone", L"O:READERD:P(A;OICI;FA;;;READER)(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",
                   TOwner::Reader, false},
        Descriptor{"OthersMayOnlyReadAndRunIt", L"O:READERD:(A;;FA;;;READER)(A;;FR;;;WD)(A;;0x1200a9;;;BU)",
                   TOwner::Reader, false},
        // An earlier version's folder, as C:\ passes its entries on.
        Descriptor{"EveryoneMayChangeIt", L"O:READERD:(A;OICI;FA;;;WD)", TOwner::Reader, true},
        Descriptor{"UsersMayAddFiles", L"O:READERD:(A;;FA;;;READER)(A;;0x100116;;;BU)", TOwner::Reader, true},
        Descriptor{"UsersMayChangeWhoMay", L"O:READERD:(A;;FA;;;READER)(A;;WD;;;BU)", TOwner::Reader, true},
        // Entries that apply only to what is made inside, as on C:\ itself.
        Descriptor{"InheritOnlyEntriesForOthers",
                   L"O:READERD:(A;;FA;;;READER)(A;OICIIO;GA;;;BU)(A;OICIIO;FA;;;WD)", TOwner::Reader, false},
        // CREATOR OWNER stands for whoever makes something inside; on the
        // object itself it is nobody.
        Descriptor{"CreatorOwner", L"O:READERD:(A;;FA;;;READER)(A;OICIIO;GA;;;CO)(A;;FA;;;CO)", TOwner::Reader,
                   false},
        // OWNER RIGHTS are the owner's.
        Descriptor{"OwnerRightsOfTheReader", L"O:READERD:(A;;FA;;;OW)", TOwner::Reader, false},
        Descriptor{"OwnerRightsOfAnother", std::wstring(L"O:") + kAnother + L"D:(A;;FA;;;OW)", TOwner::Another,
                   true},
        // A deny entry takes away and gives nothing.
        Descriptor{"ADenyEntry", L"O:READERD:(D;;FA;;;WD)(A;;FA;;;READER)", TOwner::Reader, false},
        Descriptor{"AllowedDespiteADenyEntryOfAnother", L"O:READERD:(D;;FA;;;AN)(A;;FA;;;WD)", TOwner::Reader,
                   true},
        // A null DACL, or none (the system hands over both as no ACL), gives
        // everyone everything; an empty one, nobody anything.
        Descriptor{"NullDacl", L"O:READER", TOwner::Reader, true},
        Descriptor{"EmptyDacl", L"O:READERD:", TOwner::Reader, false},
        Descriptor{"AnotherOwner", std::wstring(L"O:") + kAnother + L"D:P(A;;FA;;;READER)", TOwner::Another, false},
        Descriptor{"TheSystemsOwn", L"O:SYD:P(A;;FA;;;SY)(A;;FA;;;BA)", TOwner::System, false},
        Descriptor{"TheAdministratorsOwn", L"O:BAD:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;0x1200a9;;;BU)",
                   TOwner::Administrators, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
