-- Step 7. The history names the operator's login as typed. The server keeps only
-- the ASCII characters of an application name (a Cyrillic login came out as
-- question marks), so the client also names the login in the session setting
-- piecework.login; an older client, which does not, is still named by its
-- application name.

SET ROLE piecework_history;

ALTER TABLE piecework_audit.history
  ALTER COLUMN login SET DEFAULT coalesce(nullif(current_setting('piecework.login', true), ''),
                                          current_setting('application_name'));

RESET ROLE;
