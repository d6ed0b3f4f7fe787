-- The operators' saves against the server the run ended on; each line prints
-- "name|count|examples". Run as vesna_admin once stress.save holds the save
-- logs. A save is one unit of work of the client, found by the key it noted
-- on the server in its own transaction: the key is there exactly when the
-- save was kept.
\pset format unaligned
\pset tuples_only on

CREATE TEMPORARY VIEW settled AS
SELECT s.*, EXISTS (SELECT FROM piecework_audit.save_key k WHERE k.key = s.key) AS kept
  FROM stress.save s;

-- Told "saved" (the commit answered, or "Запись сохранена" after a break).
SELECT 'acknowledged save lost', count(*),
       coalesce(string_agg(format('%s/%s %s %s', operator, intent, action, outcome), '; '
                           ORDER BY at_ms), '')
  FROM settled
 WHERE outcome IN ('committed', 'saved after break') AND NOT kept;

-- Told "Запись не сохранена": nothing of it may be there.
SELECT 'save said not made is there', count(*),
       coalesce(string_agg(format('%s/%s %s', operator, intent, action), '; ' ORDER BY at_ms), '')
  FROM settled
 WHERE outcome = 'not made' AND kept;

-- One row the operator meant to add (a record, a material line), repeated
-- after a message that asked for it, kept by more than one attempt.
SELECT 'save written twice', count(*),
       coalesce(string_agg(format('%s/%s %s x%s', operator, intent, action, n), '; '), '')
  FROM (SELECT operator, intent, min(action) AS action, count(*) AS n
          FROM settled WHERE kept GROUP BY operator, intent
        HAVING count(DISTINCT attempt) > 1) twice;
