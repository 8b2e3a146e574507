/*
 * Turns D-Bus introspection XML into a map from which argument order can be checked. Failures
 * travel as data: if the file cannot be opened, its text is an error sentence, which the parser
 * then rejects as XML.
 */
#pragma once

#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <map>
#include <string>
#include <vector>

// The methods of the host's interfaces (Quorva.*) in D-Bus introspection XML: for each
// "Interface.Method" its arguments in order, each written "direction type name".
using ContractMethods = std::map<std::string, std::vector<std::string>>;

inline ContractMethods ReadContractMethods(const QString& xml) {
  ContractMethods methods;
  QXmlStreamReader reader(xml);
  QString interface;
  std::string method;
  while (!reader.atEnd()) {
    reader.readNext();
    // Empty names mean "outside": arguments of signals or of other interfaces find no method and
    // are skipped.
    if (reader.isEndElement() && reader.name() == u"interface") interface.clear();
    if (reader.isEndElement() && reader.name() == u"method") method.clear();
    if (!reader.isStartElement()) continue;
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString name = attributes.value("name").toString();
    if (reader.name() == u"interface") {
      interface = name;
    } else if (reader.name() == u"method" && interface.startsWith("Quorva.")) {
      method = (interface + "." + name).toStdString();
      // Enters the method even if no argument follows, so that it is not missing from the map.
      methods[method];
    } else if (reader.name() == u"arg" && !method.empty()) {
      const QString direction = attributes.hasAttribute("direction")
                                    ? attributes.value("direction").toString()
                                    : QStringLiteral("in");  // the default for a method
      // An argument of type "i" named "year" without a direction becomes "in i year".
      methods[method].push_back(
          (direction + " " + attributes.value("type").toString() + " " + name).toStdString());
    }
  }
  // Methods read before the error stay in the map beside this entry.
  if (reader.hasError()) methods["unreadable XML"] = {reader.errorString().toStdString()};
  return methods;
}

// The contract file of the repository.
inline QString ContractFileXml() {
  QFile file(QStringLiteral(BRISOLUX_CONTRACT_XML));
  if (!file.open(QIODevice::ReadOnly)) return "cannot read " + file.fileName();
  return QString::fromUtf8(file.readAll());
}
