#include "Tally.h"

#include "core/ErrorGuard.h"
#include "db/DatabaseError.h"

#include <QRegularExpression>

namespace {
// Brigade swallows the server's error into this one line: a failure, not a refusal.
const QString brigadeSaveFailed = QStringLiteral("Невозможно сохранить данные в БД!");

QString kindName(Tally::Kind kind)
{
    switch (kind) {
    case Tally::Kind::Refusal:
        return QStringLiteral("refusal");
    case Tally::Kind::Error:
        return QStringLiteral("error");
    case Tally::Kind::Unexpected:
        return QStringLiteral("unexpected");
    }
    return {};
}

QString firstLine(const QString& text)
{
    return text.section(u'\n', 0, 0);
}

// The server names keys and amounts: the summary counts its messages by wording.
QString withoutNumbers(QString text)
{
    static const QRegularExpression numbers(QStringLiteral("[0-9]+([.,][0-9]+)?"));
    return text.replace(numbers, QStringLiteral("N"));
}
} // namespace

void Tally::add(Kind kind, const QString& text)
{
    ++m_counts[kind];
    ++m_texts[{kind, m_action + QStringLiteral(": ") + firstLine(text)}];
}

void Tally::shown(const QString& text)
{
    add(text == brigadeSaveFailed ? Kind::Error : Kind::Refusal, text);
}

void Tally::failed(const std::exception_ptr& error)
{
    // What the operator reads is what the client's error display makes of it.
    const QString text = ErrorGuard::describe(error);
    try {
        std::rethrow_exception(error);
    } catch (const db::ConnectionRestored&) {
        m_lastConnectionLoss = true;
        add(Kind::Error, text);
    } catch (const db::ConnectionUnavailable&) {
        m_lastConnectionLoss = true;
        add(Kind::Error, text);
    } catch (const db::DatabaseError& e) {
        // The server's own words follow the headline; keep both for the summary.
        add(Kind::Error,
            firstLine(text) + QStringLiteral(" | ") + withoutNumbers(firstLine(e.message())));
    } catch (...) {
        // A conversion failure or any other exception is a fault of the client,
        // not something an operator should meet as a message.
        add(Kind::Unexpected, text);
    }
}

void Tally::write(QTextStream& out) const
{
    out << "operations " << m_operations << '\n';
    out << "refusals " << count(Kind::Refusal) << '\n';
    out << "errors " << count(Kind::Error) << '\n';
    out << "unexpected " << count(Kind::Unexpected) << '\n';
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        out << "text\t" << kindName(it.key().first) << '\t' << it.value() << '\t'
            << QString(it.key().second).replace(u'\t', u' ') << '\n';
}
