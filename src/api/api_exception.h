#pragma once

#include "common/failure.h"

namespace corvane {

// The service answered with an error status (or with an answer the client
// could not use). The sentence shown to the user is the detail.
class ApiException : public Failure {
public:
    ApiException(int statusCode, const QString &detail)
        : Failure(detail)
        , m_statusCode(statusCode)
    {
    }
    int statusCode() const { return m_statusCode; }
    QString detail() const { return sentence(); }

private:
    int m_statusCode;
};

} // namespace corvane
