-- Step 10. A save whose commit lost its answer is told from one that never
-- landed: every unit of work of the client notes a key it made, in the same
-- transaction, and after a break the client asks whether the key is there.
-- Keys live a week; only the account that noted a key may ask for it.

SET ROLE piecework_history;

CREATE TABLE piecework_audit.save_key (
  key        uuid PRIMARY KEY,
  at         timestamptz NOT NULL DEFAULT clock_timestamp(),
  db_account text NOT NULL DEFAULT session_user
);
CREATE INDEX save_key_at ON piecework_audit.save_key (at);

CREATE FUNCTION piecework_audit.note_save(p_key uuid)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp SET row_security = off AS
$$
BEGIN
  INSERT INTO piecework_audit.save_key (key) VALUES (p_key);
  -- Now and then, the keys nobody will ask for any more.
  IF random() < 0.01 THEN
    DELETE FROM piecework_audit.save_key WHERE at < clock_timestamp() - interval '7 days';
  END IF;
END
$$;

CREATE FUNCTION piecework_audit.save_landed(p_key uuid)
RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp SET row_security = off AS
$$
SELECT EXISTS (SELECT FROM piecework_audit.save_key
                WHERE key = p_key AND db_account = session_user)
$$;

REVOKE ALL ON FUNCTION piecework_audit.note_save(uuid), piecework_audit.save_landed(uuid)
  FROM PUBLIC;
GRANT EXECUTE ON FUNCTION piecework_audit.note_save(uuid), piecework_audit.save_landed(uuid)
  TO piecework_admin, piecework_economist, piecework_inspector, piecework_operator;

RESET ROLE;
