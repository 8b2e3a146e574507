#pragma once

#include <string>
#include <string_view>
#include <vector>

// A growable array of texts.
class CSortedStringArray : public std::vector<std::string> {
 public:
  using std::vector<std::string>::vector;
};

class CMyStringArray : public CSortedStringArray {
 public:
  using CSortedStringArray::CSortedStringArray;
};

// Cuts text into fields at separator, with double-quote text protection: a field that begins
// with '"' runs to the next '"' that is not doubled ("" stands for one mark), and the one
// character after the closing mark is skipped. A separator at the very end adds no empty field.
void SplitFields(std::string_view text, CMyStringArray& fields, char separator);
CMyStringArray SplitFields(std::string_view text, char separator);
