-- The stress run's view of one record, for its acceptance log: digests of the
-- row, of its material lines and of its brigade; and the table the operators'
-- save logs are loaded into. Loaded by scripts/stress.
DROP SCHEMA IF EXISTS stress CASCADE;
CREATE SCHEMA stress;
GRANT USAGE ON SCHEMA stress TO sys;

CREATE FUNCTION stress.record_digest(p_id integer)
RETURNS TABLE (accepted boolean, record text, materials text, brigade text)
LANGUAGE sql STABLE AS
$$
SELECT s.ok = 'ok',
       md5(row(s.w_id, s.i_id, s.o_id, s.cena, s.kol_vo, s.brak, s.data, s.smena, s.time, s.ok,
               s.id_doc, s.id_doc_item)::text),
       md5(coalesce((SELECT string_agg(row(u.id, u.id_gds_use, u.f_qty_use, u.id_cons_use)::text,
                                       ',' ORDER BY u.id)
                       FROM accounts_dep.smena_gds_use u WHERE u.id_smena = s.id), '')),
       md5(coalesce((SELECT string_agg(row(t.id, t.id_person, t.id_smena_share)::text,
                                       ',' ORDER BY t.id)
                       FROM accounts_dep.person_temp t WHERE t.id_smena = s.id), ''))
  FROM accounts_dep.smena s
 WHERE s.id = p_id
$$;
GRANT EXECUTE ON FUNCTION stress.record_digest(integer) TO sys;

CREATE TABLE stress.acceptance (id integer NOT NULL, record text, materials text, brigade text);

-- Every save the operators made, from their save logs, to be looked up by its
-- key on the server the run ends on.
CREATE TABLE stress.save (
  operator integer NOT NULL,
  intent   integer NOT NULL,
  attempt  integer NOT NULL,
  action   text NOT NULL,
  key      uuid NOT NULL,
  outcome  text NOT NULL CHECK (outcome IN ('committed', 'saved after break', 'not made', 'unknown')),
  at_ms    bigint NOT NULL
);
