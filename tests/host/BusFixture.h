#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/PrivateBus.h"
#include "support/QtApplication.h"

// A private bus with demo books beside it; the host is started by the test that wants it.
class BusFixture : public ::testing::Test {
 protected:
  BusFixture() {
    const auto init = RunProcess({QuorvaExecutable(), "init", books_, "--year", "2012", "--demo"});
    EXPECT_EQ(init.exitCode, 0) << init.err;
  }
  ~BusFixture() override {
    for (const QString& name : connections_) QDBusConnection::disconnectFromBus(name);
  }

  // A connection of its own to the private bus: a caller with its own unique name.
  QDBusConnection Connect() {
    const QString name = QString("brisolux-test-%1").arg(nextConnection_++);
    connections_.push_back(name);
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(bus_.Address()), name);
    EXPECT_TRUE(connection.isConnected()) << connection.lastError().message().toStdString();
    return connection;
  }

  ProcessResult Quorva(std::vector<std::string> args) {
    args.insert(args.begin(), QuorvaExecutable());
    return RunProcess(args, {bus_.AddressEnv(), bus_.DataHomeEnv()});
  }

  std::vector<std::string> StoredBatch() {
    const auto shown = Quorva({"show", "batch", books_});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < shown.out.size()) {
      const std::size_t end = shown.out.find('\n', pos);
      lines.push_back(shown.out.substr(pos, end - pos));
      pos = end + 1;
    }
    return lines;
  }

  TempFolder folder_;
  std::string books_ = folder_.Path() + "/books.db";
  PrivateBus bus_;  // stopped first, with the host on it

 private:
  std::vector<QString> connections_;
  inline static int nextConnection_ = 0;
};
