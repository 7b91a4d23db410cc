#pragma once

// What the export tests share: the documents the test executable embeds
// (test_resources.rc), their bytes, and the error a call raised.
#include "document_entry.h"
#include "exceptions.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

inline const TDocumentEntry kLarge{"", "Проба большого документа", "BIGDOC", "Проба большого документа.xls"};
inline const TDocumentEntry kSmall{"", "Малый документ", "SMALLDOC", "Малый документ.docx"};
inline const TDocumentEntry kEmpty{"", "Пустой", "EMPTYDOC", "Пустой.xls"};
inline const TDocumentEntry kUnregistered{"", "Без приложения", "SMALLDOC", "Без приложения.tvnone"};
inline const TDocumentEntry kMissing{"", "Нет такого", "DOC5", "Нет такого.xls"};

inline std::string FixtureBytes(const char* name) {
    auto bytes = test::ReadFile(test::HostPath(std::string(TEST_DATA_DIR) + "/" + name));
    if (!bytes) ADD_FAILURE() << "missing fixture " << name;
    return bytes.value_or("");
}

// Runs `action` and returns the message of the Exception it raised, checking its class.
template <class Error>
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.Message();
    } catch (const std::exception& other) {
        return std::string("wrong exception: ") + other.what();
    }
    return "no exception";
}
