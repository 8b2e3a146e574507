#pragma once

#include <concepts>
#include <string>

#include "Sqlite.h"
#include "contract/Field.h"

// Contract fields stored in the books: each field's column is its contract name, so a statement's
// column list, its parameters and its reading all follow the one list of the fields.
namespace field_columns {

// "a, b, c": the fields' columns, for a SELECT or an INSERT's column list.
template <typename... T>
std::string Names(const contract::Field<T>&... fields) {
  std::string names;
  ((names += names.empty() ? "" : ", ", names += fields.name), ...);
  return names;
}

// ":a, :b, :c": a named parameter per field, for an INSERT's values.
template <typename... T>
std::string Parameters(const contract::Field<T>&... fields) {
  std::string parameters;
  ((parameters += parameters.empty() ? ":" : ", :", parameters += fields.name), ...);
  return parameters;
}

// Binds each field's value to the parameter named after it.
template <typename... T>
void Bind(Statement& statement, const contract::Field<T>&... fields) {
  (statement.Bind(statement.ParameterIndex(std::string(":").append(fields.name)), fields.value),
   ...);
}

inline void ReadColumn(const Statement& statement, int column, std::string& value) {
  value = statement.Text(column);
}
template <std::integral T>
void ReadColumn(const Statement& statement, int column, T& value) {
  value = static_cast<T>(statement.Int(column));
}

// Reads the fields in order from the result columns that start at `first`.
template <typename... T>
void Read(const Statement& statement, int first, const contract::Field<T>&... fields) {
  int column = first;
  (ReadColumn(statement, column++, fields.value), ...);
}

}  // namespace field_columns
