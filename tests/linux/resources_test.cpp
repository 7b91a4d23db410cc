// The material as the Linux program carries it: looked up as the program
// looks it up and compared with the committed files, which the Windows build
// embeds too.
#include "document_catalogue.h"
#include "exceptions.h"
#include "resource_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string AssetFile(const std::string& relative) {
    std::ifstream file(std::string(TERVALEN_ASSETS_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Embedded(const std::string& name, const std::string& type) {
    const TResourceStream stream(name, type);
    return {reinterpret_cast<const char*>(stream.Memory()), stream.Size()};
}

TEST(EmbeddedMaterial, EachDocumentIsItsCommittedFileByteForByte) {
    for (const TDocumentEntry& entry : DocumentCatalogue) {
        const std::string name(entry.ResourceName);
        SCOPED_TRACE(name);
        std::string file;
        for (char c : name) file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        file += std::string(entry.FileName.substr(entry.FileName.rfind('.')));
        const std::string committed = AssetFile("documents/" + file);
        ASSERT_FALSE(committed.empty());
        const std::string embedded = Embedded(name, "FILE");
        EXPECT_EQ(embedded.size(), committed.size());
        EXPECT_TRUE(embedded == committed);
    }
}

TEST(EmbeddedMaterial, CarriesTheCoverAsAPicture) {
    EXPECT_TRUE(Embedded("COVER", "JPEG") == AssetFile("cover/cover.jpg"));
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
