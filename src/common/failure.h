#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace corvane {

// A failure meant for the user: it carries exactly one Russian sentence.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString &sentence)
        : std::runtime_error(sentence.toStdString())
        , m_sentence(sentence)
    {
    }
    QString sentence() const { return m_sentence; }

private:
    QString m_sentence;
};

// The text a screen shows for any failure: its message with one leading
// "Exception: " removed, so a plain failure reads as exactly its sentence.
QString failureText(const std::exception &failure);
QString failureText(std::exception_ptr failure);

// The failure's text with nothing removed, for the few places that show a
// failure as it was raised.
QString failureFullText(const std::exception &failure);
QString failureFullText(std::exception_ptr failure);

} // namespace corvane
