// The material as the Linux program carries it: looked up as the program
// looks it up and compared with the committed files, which the Windows build
// embeds too.
#include "assets.h"
#include "document_catalogue.h"
#include "exceptions.h"
#include "resource_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Embedded(const std::string& name, const std::string& type) {
    const TResourceStream stream(name, type);
    return {reinterpret_cast<const char*>(stream.Memory()), stream.Size()};
}

TEST(EmbeddedMaterial, EachDocumentIsItsCommittedFileByteForByte) {
    for (const TDocumentEntry& entry : DocumentCatalogue) {
        const std::string name(entry.ResourceName);
        SCOPED_TRACE(name);
        const std::string committed = test::CommittedDocument(entry);
        const std::string embedded = Embedded(name, "FILE");
        EXPECT_EQ(embedded.size(), committed.size());
        EXPECT_TRUE(embedded == committed);
    }
}

TEST(EmbeddedMaterial, CarriesTheCoverAsAPicture) {
    EXPECT_TRUE(Embedded("COVER", "JPEG") == test::CommittedAsset("cover/cover.jpg"));
}

TEST(EmbeddedMaterial, AnAbsentNameOrTypeIsNotFound) {
    for (const char* absent : {"DOC5", "DOC6", "DOC7"}) {
        SCOPED_TRACE(absent);
        try {
            Embedded(absent, "FILE");
            ADD_FAILURE() << "found";
        } catch (const EResNotFound& error) {
            EXPECT_EQ(error.Message(), std::string("Resource ") + absent + " not found");
        }
    }
    EXPECT_THROW(Embedded("DOC1", "JPEG"), EResNotFound);
    EXPECT_THROW(Embedded("COVER", "FILE"), EResNotFound);
}

}  // namespace
