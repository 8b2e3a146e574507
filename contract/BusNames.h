#pragma once

// Where the host is found on the session bus. Its interfaces and methods are in Quorva.xml.
namespace contract {

inline constexpr const char* kBusName = "Quorva.Document";
inline constexpr const char* kDocumentPath = "/Document";
inline constexpr const char* kBooksPath = "/Books";  // what GetBooks answers

}  // namespace contract
