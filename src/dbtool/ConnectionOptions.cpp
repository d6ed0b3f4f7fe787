/*
 * Picks the database name: the given one, else the environment's, else vesna_dev. An empty value
 * counts as absent.
 */
#include "ConnectionOptions.h"

namespace connection_options {

QString databaseName(const QString& given, const QString& environment)
{
    if (!given.isEmpty())
        return given;
    if (!environment.isEmpty())
        return environment;
    return QString::fromLatin1(defaultDatabase);
}

} // namespace connection_options
