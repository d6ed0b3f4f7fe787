-- The workshop's database as its first schema version built it: every file
-- of db/ in name order, enterprise stand-ins and the test login operator1
-- included. Loaded with psql as the cluster's administrator; sys and operator1
-- must exist.

-- ==== db/010_domains.sql
-- Types shared by all schemas; the client casts to them by their bare names.
CREATE DOMAIN public.t_id      AS numeric(15, 0);
CREATE DOMAIN public.t_integer AS integer;
CREATE DOMAIN public.t_float   AS double precision;
CREATE DOMAIN public.t_code    AS varchar(254);
CREATE DOMAIN public.t_date    AS date;

-- ==== db/020_schemas.sql
-- The workshop's own schema belongs to its application account sys; the
-- enterprise schemas stay with the administrator and are read-only to sys.
CREATE SCHEMA accounts_dep AUTHORIZATION sys;
CREATE SCHEMA cmn_contractor;
CREATE SCHEMA hrms_staffpos;
CREATE SCHEMA hrms_movement;
CREATE SCHEMA mnf_doc;
CREATE SCHEMA cmn_gds_and_srv;

-- Unqualified names in the client's SQL (OPER, IZDEL, VID_OPER, iif) resolve
-- here. Dates typed as 'DD.MM.YYYY' literals must be read day first.
DO $$
BEGIN
  EXECUTE format('ALTER DATABASE %I SET search_path = accounts_dep, public', current_database());
  EXECUTE format('ALTER DATABASE %I SET datestyle = ''ISO, DMY''', current_database());
END $$;

-- ==== db/030_enterprise_tables.sql
-- Tables of the wider enterprise system that the workshop client reads:
-- people, staff positions and movements, requisitions, goods and their lots.

CREATE TABLE cmn_contractor.person (
  id          t_id PRIMARY KEY,
  s_code      t_code NOT NULL,           -- personnel number, digits
  s_caption   varchar(254) NOT NULL,     -- "Фамилия И.О."
  s_full_name varchar(254),
  b_employee  boolean NOT NULL DEFAULT false,
  d_birth     date
);
CREATE SEQUENCE cmn_contractor.person_id_seq OWNED BY cmn_contractor.person.id;
ALTER TABLE cmn_contractor.person ALTER id SET DEFAULT nextval('cmn_contractor.person_id_seq');

CREATE TABLE hrms_staffpos.staffpos (
  id        t_id PRIMARY KEY,
  s_caption varchar(254) NOT NULL
);
CREATE SEQUENCE hrms_staffpos.staffpos_id_seq OWNED BY hrms_staffpos.staffpos.id;
ALTER TABLE hrms_staffpos.staffpos ALTER id SET DEFAULT nextval('hrms_staffpos.staffpos_id_seq');

CREATE TABLE hrms_movement.movement (
  id          t_id PRIMARY KEY,
  id_employee t_id NOT NULL REFERENCES cmn_contractor.person (id),
  id_staffpos t_id NOT NULL REFERENCES hrms_staffpos.staffpos (id),
  d_begin     date NOT NULL,
  d_end       date,                      -- null: open-ended
  s_order_no  varchar(50),
  CHECK (d_end IS NULL OR d_end >= d_begin)
);
CREATE SEQUENCE hrms_movement.movement_id_seq OWNED BY hrms_movement.movement.id;
ALTER TABLE hrms_movement.movement ALTER id SET DEFAULT nextval('hrms_movement.movement_id_seq');

CREATE TABLE cmn_gds_and_srv.gds (
  id          t_id PRIMARY KEY,
  s_code      varchar(254) NOT NULL,
  s_caption   varchar(254) NOT NULL,
  s_group_tmc varchar(254) NOT NULL,
  s_unit      varchar(20) NOT NULL DEFAULT 'шт',
  id_izdel    t_id                       -- the workshop product this item is; null for materials
);
CREATE SEQUENCE cmn_gds_and_srv.gds_id_seq OWNED BY cmn_gds_and_srv.gds.id;
ALTER TABLE cmn_gds_and_srv.gds ALTER id SET DEFAULT nextval('cmn_gds_and_srv.gds_id_seq');

-- A lot of goods received: heat number and store, and the quantity received.
CREATE TABLE cmn_gds_and_srv.consignment (
  id        t_id PRIMARY KEY,
  id_gds    t_id NOT NULL REFERENCES cmn_gds_and_srv.gds (id),
  s_heat_no varchar(50) NOT NULL,
  s_store   varchar(100) NOT NULL,
  f_qty     double precision NOT NULL,
  d_date    date NOT NULL
);
CREATE SEQUENCE cmn_gds_and_srv.consignment_id_seq OWNED BY cmn_gds_and_srv.consignment.id;
ALTER TABLE cmn_gds_and_srv.consignment ALTER id SET DEFAULT nextval('cmn_gds_and_srv.consignment_id_seq');

-- Per-product consumption norms; id equals the product's accounts_dep.izdel.id.
CREATE TABLE cmn_gds_and_srv.gds_attr (
  id          t_id PRIMARY KEY,
  f_mass      double precision,
  f_color_qty double precision,
  f_min_qty   double precision
);

CREATE TABLE mnf_doc.doc (
  id       t_id PRIMARY KEY,
  s_number varchar(254) NOT NULL,
  d_date   date NOT NULL,
  b_closed boolean NOT NULL DEFAULT false,
  s_note   varchar(254)
);
CREATE SEQUENCE mnf_doc.doc_id_seq OWNED BY mnf_doc.doc.id;
ALTER TABLE mnf_doc.doc ALTER id SET DEFAULT nextval('mnf_doc.doc_id_seq');

CREATE TABLE mnf_doc.doc_item (
  id     t_id PRIMARY KEY,
  id_doc t_id NOT NULL REFERENCES mnf_doc.doc (id) ON DELETE CASCADE,
  n_line integer NOT NULL,
  id_gds t_id NOT NULL REFERENCES cmn_gds_and_srv.gds (id),
  f_qty  double precision NOT NULL DEFAULT 0   -- 0: no limit
);
CREATE SEQUENCE mnf_doc.doc_item_id_seq OWNED BY mnf_doc.doc_item.id;
ALTER TABLE mnf_doc.doc_item ALTER id SET DEFAULT nextval('mnf_doc.doc_item_id_seq');

-- ==== db/040_accounts_dep_tables.sql
-- The workshop's piecework tables. Created as sys, which owns them.
SET ROLE sys;

CREATE TABLE accounts_dep.vid_oper (
  id  integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  vid varchar(50)
);

CREATE SEQUENCE accounts_dep.izdel_id_seq;
CREATE TABLE accounts_dep.izdel (
  id    t_id PRIMARY KEY DEFAULT nextval('accounts_dep.izdel_id_seq'),
  marka varchar(50),
  nom   varchar(100),
  massa double precision
);
ALTER SEQUENCE accounts_dep.izdel_id_seq OWNED BY accounts_dep.izdel.id;

-- The operation's old single rate is kept as cena_old and read as oper.cena
-- through the function accounts_dep.cena(oper): a real column named cena would
-- make the bare "cena" of the queries joining smena and oper ambiguous.
CREATE TABLE accounts_dep.oper (
  id       integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  vid      integer,
  naimen   integer NOT NULL DEFAULT 0,
  i_id     integer,
  cena_old double precision,
  cena_new double precision
);

CREATE TABLE accounts_dep.norm (
  id    integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  o_id  integer NOT NULL REFERENCES accounts_dep.oper (id) ON DELETE CASCADE,
  norma integer DEFAULT 1,
  price double precision,
  prize integer DEFAULT 0
);

CREATE TABLE accounts_dep.smena (
  id            integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  w_id          integer,
  i_id          integer,
  o_id          integer,
  cena          double precision,
  kol_vo        double precision DEFAULT 0,
  brak          integer DEFAULT 0,
  data          date,
  smena         integer,
  color         integer DEFAULT 0,
  time          integer DEFAULT 0,
  vvod          timestamp DEFAULT now(),
  ok            char(2) DEFAULT 'no',
  prize         double precision DEFAULT 0,
  id_doc        t_id DEFAULT 0,
  id_doc_item   t_id DEFAULT 0,
  f_gds_qty_use double precision DEFAULT 0,
  id_gds_use    t_id DEFAULT 0,
  id_cons_use   t_id DEFAULT 0
);

-- Material and brigade rows cascade with their record: without it they would
-- be orphans that no screen can reach any more.
CREATE TABLE accounts_dep.smena_gds_use (
  id          integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  id_smena    integer NOT NULL REFERENCES accounts_dep.smena (id) ON DELETE CASCADE,
  id_gds_use  t_id NOT NULL,
  f_qty_use   double precision NOT NULL,
  id_cons_use t_id
);

CREATE SEQUENCE accounts_dep.person_temp_id_seq;
CREATE TABLE accounts_dep.person_temp (
  id             t_id PRIMARY KEY DEFAULT nextval('accounts_dep.person_temp_id_seq'),
  id_smena       integer NOT NULL REFERENCES accounts_dep.smena (id) ON DELETE CASCADE,
  id_person      t_id NOT NULL,
  -- the record that holds this member's share once the output is divided
  id_smena_share integer
);
ALTER SEQUENCE accounts_dep.person_temp_id_seq OWNED BY accounts_dep.person_temp.id;

CREATE TABLE accounts_dep.h_tabel (
  id    integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  w_id  integer NOT NULL,
  smena integer NOT NULL,
  month integer NOT NULL,
  year  integer NOT NULL,
  d1  integer NOT NULL DEFAULT 0, d2  integer NOT NULL DEFAULT 0,
  d3  integer NOT NULL DEFAULT 0, d4  integer NOT NULL DEFAULT 0,
  d5  integer NOT NULL DEFAULT 0, d6  integer NOT NULL DEFAULT 0,
  d7  integer NOT NULL DEFAULT 0, d8  integer NOT NULL DEFAULT 0,
  d9  integer NOT NULL DEFAULT 0, d10 integer NOT NULL DEFAULT 0,
  d11 integer NOT NULL DEFAULT 0, d12 integer NOT NULL DEFAULT 0,
  d13 integer NOT NULL DEFAULT 0, d14 integer NOT NULL DEFAULT 0,
  d15 integer NOT NULL DEFAULT 0, d16 integer NOT NULL DEFAULT 0,
  d17 integer NOT NULL DEFAULT 0, d18 integer NOT NULL DEFAULT 0,
  d19 integer NOT NULL DEFAULT 0, d20 integer NOT NULL DEFAULT 0,
  d21 integer NOT NULL DEFAULT 0, d22 integer NOT NULL DEFAULT 0,
  d23 integer NOT NULL DEFAULT 0, d24 integer NOT NULL DEFAULT 0,
  d25 integer NOT NULL DEFAULT 0, d26 integer NOT NULL DEFAULT 0,
  d27 integer NOT NULL DEFAULT 0, d28 integer NOT NULL DEFAULT 0,
  d29 integer NOT NULL DEFAULT 0, d30 integer NOT NULL DEFAULT 0,
  d31 integer NOT NULL DEFAULT 0
);

-- Build stamp of the newest client that has run; one row.
CREATE TABLE accounts_dep.ver (
  d integer,
  t integer
);

RESET ROLE;

-- ==== db/045_privileges.sql
-- sys owns accounts_dep; operator1 is a login that works there with the same
-- rights but owns nothing. Both may only read the enterprise schemas.
GRANT USAGE ON SCHEMA cmn_contractor, hrms_staffpos, hrms_movement, mnf_doc, cmn_gds_and_srv
  TO sys, operator1;
GRANT SELECT ON ALL TABLES IN SCHEMA cmn_contractor, hrms_staffpos, hrms_movement, mnf_doc, cmn_gds_and_srv
  TO sys, operator1;
ALTER DEFAULT PRIVILEGES IN SCHEMA cmn_contractor, hrms_staffpos, hrms_movement, mnf_doc, cmn_gds_and_srv
  GRANT SELECT ON TABLES TO sys, operator1;

GRANT USAGE ON SCHEMA accounts_dep TO operator1;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA accounts_dep TO operator1;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA accounts_dep TO operator1;
-- Objects sys creates later (views, functions of the following files) too.
ALTER DEFAULT PRIVILEGES FOR ROLE sys IN SCHEMA accounts_dep
  GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO operator1;
ALTER DEFAULT PRIVILEGES FOR ROLE sys IN SCHEMA accounts_dep
  GRANT USAGE, SELECT ON SEQUENCES TO operator1;
ALTER DEFAULT PRIVILEGES FOR ROLE sys IN SCHEMA accounts_dep
  GRANT EXECUTE ON FUNCTIONS TO operator1;

-- ==== db/050_helpers.sql
-- iif(condition, then, else) as the client's export query calls it, also with
-- two bare string literals (they resolve to text).
CREATE FUNCTION public.iif(cond boolean, a anycompatible, b anycompatible)
RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN cond THEN a ELSE b END $$;

SET ROLE sys;

-- A quantity as the workshop writes it: up to 3 decimals, decimal comma.
CREATE FUNCTION accounts_dep.qty_text(x double precision)
RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT replace(trim_scale(round(x::numeric, 3))::text, '.', ',') $$;

-- oper.cena: the operation's old single rate (see the oper table).
CREATE FUNCTION accounts_dep.cena(o accounts_dep.oper)
RETURNS double precision LANGUAGE sql STABLE AS
$$ SELECT o.cena_old $$;

RESET ROLE;

-- ==== db/055_views.sql
SET ROLE sys;

-- Requisitions that records can still be linked to: the open ones, newest first.
CREATE VIEW accounts_dep.v_mnf_requisition AS
SELECT d.id,
       format('Заявка № %s от %s', d.s_number, to_char(d.d_date, 'dd.mm.yyyy')) AS s_caption
  FROM mnf_doc.doc d
 WHERE NOT d.b_closed
 ORDER BY d.d_date DESC, d.id DESC;

-- Requisition lines whose goods is a workshop product; s_gds_mc is that
-- product's izdel.id as text.
CREATE VIEW accounts_dep.v_mnf_requisition_item AS
SELECT i.id,
       i.id_doc,
       i.n_line || '. ' || g.s_caption
         || CASE WHEN i.f_qty > 0
                 THEN ' — ' || accounts_dep.qty_text(i.f_qty) || ' ' || g.s_unit
                 ELSE '' END AS s_caption,
       i.id_gds,
       i.f_qty,
       g.id_izdel::varchar(254) AS s_gds_mc
  FROM mnf_doc.doc_item i
  JOIN cmn_gds_and_srv.gds g ON g.id = i.id_gds
 WHERE g.id_izdel IS NOT NULL
 ORDER BY i.id_doc, i.n_line;

-- Goods a record may consume: materials, i.e. goods that are not products.
CREATE VIEW accounts_dep.v_cmn_gds_in AS
SELECT g.id,
       g.s_group_tmc,
       g.s_code,
       g.s_caption,
       format('%s %s, %s', g.s_code, g.s_caption, g.s_unit) AS s_full_caption
  FROM cmn_gds_and_srv.gds g
 WHERE g.id_izdel IS NULL
 ORDER BY g.s_caption;

RESET ROLE;

-- ==== db/060_routines.sql
-- Routines the client calls. Ids come as t_id so that integer and numeric
-- arguments (bound parameters or literals) both resolve.
SET ROLE sys;

CREATE FUNCTION accounts_dep.smena__accept_row(p_id t_id)
RETURNS void LANGUAGE sql AS
$$ UPDATE accounts_dep.smena SET ok = 'ok' WHERE id = p_id $$;

-- What is left of a lot after every record's consumption from it.
CREATE FUNCTION accounts_dep.consignment_rest(p_id_cons t_id)
RETURNS double precision LANGUAGE sql STABLE AS
$$
SELECT c.f_qty - coalesce((SELECT sum(u.f_qty_use)
                             FROM accounts_dep.smena_gds_use u
                            WHERE u.id_cons_use = c.id), 0)
  FROM cmn_gds_and_srv.consignment c
 WHERE c.id = p_id_cons
$$;

-- Every lot of a goods item: heat number, store, what is left.
CREATE FUNCTION accounts_dep.show_consignment(p_id_gds t_id)
RETURNS TABLE (id t_id, s_full_caption text) LANGUAGE sql STABLE AS
$$
SELECT c.id,
       format('пл. %s, %s, ост. %s', c.s_heat_no, c.s_store,
              accounts_dep.qty_text(accounts_dep.consignment_rest(c.id)))
  FROM cmn_gds_and_srv.consignment c
 WHERE c.id_gds = p_id_gds
 ORDER BY c.d_date, c.id
$$;

-- The lots a record can still take a goods item from: received by the
-- record's date (any date while the record does not exist) and not used up.
CREATE FUNCTION accounts_dep.show_cons_by_smena(p_id_smena t_id, p_id_gds t_id)
RETURNS TABLE (id t_id, s_full_caption text, f_cons_qty double precision)
LANGUAGE sql STABLE AS
$$
SELECT l.id, l.caption, l.rest
  FROM (SELECT c.id, c.d_date,
               format('пл. %s, %s, от %s', c.s_heat_no, c.s_store,
                      to_char(c.d_date, 'dd.mm.yyyy')) AS caption,
               accounts_dep.consignment_rest(c.id) AS rest
          FROM cmn_gds_and_srv.consignment c
         WHERE c.id_gds = p_id_gds
           AND c.d_date <= coalesce((SELECT s.data FROM accounts_dep.smena s
                                      WHERE s.id = p_id_smena), c.d_date)) l
 WHERE round(l.rest::numeric, 3) > 0
 ORDER BY l.d_date, l.id
$$;

-- The requisition line of a record, captioned as in v_mnf_requisition_item.
CREATE FUNCTION accounts_dep.get_doc_item_caption_by_smena(p_id_smena t_id)
RETURNS TABLE (id t_id, s_caption text) LANGUAGE sql STABLE AS
$$
SELECT i.id, i.s_caption
  FROM accounts_dep.smena s
  JOIN accounts_dep.v_mnf_requisition_item i ON i.id = s.id_doc_item
 WHERE s.id = p_id_smena
$$;

RESET ROLE;

-- ==== db/062_h_tabel_post_day.sql
SET ROLE sys;

-- Sets a worker's day cell of the hour timesheet to the hours of his records
-- of that shift and date, creating the month row when there is none.
CREATE FUNCTION accounts_dep.h_tabel__post_day(p_w_id integer, p_smena integer, p_date date)
RETURNS void LANGUAGE plpgsql AS
$$
DECLARE
  hours integer;
  cell  text := 'd' || extract(day FROM p_date)::int;
  m     integer := extract(month FROM p_date)::int;
  y     integer := extract(year FROM p_date)::int;
  rows  integer;
BEGIN
  SELECT coalesce(sum(s.time), 0) INTO hours
    FROM accounts_dep.smena s
   WHERE s.w_id = p_w_id AND s.smena = p_smena AND s.data = p_date;
  EXECUTE format('UPDATE accounts_dep.h_tabel SET %I = $1
                   WHERE w_id = $2 AND smena = $3 AND month = $4 AND year = $5', cell)
    USING hours, p_w_id, p_smena, m, y;
  GET DIAGNOSTICS rows = ROW_COUNT;
  IF rows = 0 THEN
    EXECUTE format('INSERT INTO accounts_dep.h_tabel (w_id, smena, month, year, %I)
                    VALUES ($1, $2, $3, $4, $5)', cell)
      USING p_w_id, p_smena, m, y, hours;
  END IF;
END
$$;

RESET ROLE;

-- ==== db/064_divide_between_person.sql
SET ROLE sys;

-- Splits a whole amount into n parts that add up to it; the first
-- (amount mod n) parts carry one unit more.
CREATE FUNCTION accounts_dep.share_of(total numeric, n integer, i integer)
RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT floor(total / n) + CASE WHEN i <= total - floor(total / n) * n THEN 1 ELSE 0 END $$;

-- Divides a record's output among its brigade (the person_temp rows).
--
-- The parts go to the members not divided yet, each person once, and to the
-- record's own worker when he is in the brigade: he keeps the record, else it
-- passes to the first member entered; each other part is a copy of the record.
-- Quantity, rejects and hours are split equally, the first parts taking what
-- does not divide evenly: whole numbers in whole units, a fractional quantity
-- in thousandths or finer, so the parts always add up to the record. Material
-- rows are split in proportion to the quantity. Each divided member row keeps
-- the record of its share in id_smena_share, so calling again divides nothing.
-- The timesheet cells of everybody involved are brought up to date. A record
-- without undivided members is left alone; an accepted one is refused.
CREATE FUNCTION accounts_dep.divide_between_person(p_id_smena t_id)
RETURNS void LANGUAGE plpgsql AS
$$
DECLARE
  r        accounts_dep.smena%ROWTYPE;
  holder   t_id;
  persons  t_id[];
  codes    integer[];
  shares   integer[];
  kols     double precision[];
  n        integer;
  unit     numeric;
  kol_u    numeric;
  u        record;
  taken    numeric;
  q        numeric;
  i        integer;
  new_id   integer;
BEGIN
  SELECT * INTO r FROM accounts_dep.smena WHERE id = p_id_smena FOR UPDATE;
  IF NOT FOUND THEN
    RETURN;
  END IF;

  IF NOT EXISTS (SELECT 1 FROM accounts_dep.person_temp t
                  WHERE t.id_smena = r.id AND t.id_smena_share IS NULL) THEN
    RETURN;
  END IF;
  IF r.ok IN ('ok', 'да') THEN
    RAISE EXCEPTION 'запись % уже принята, её выработку делить нельзя', r.id;
  END IF;

  -- the record's worker, if he is a member of its brigade
  SELECT p.id INTO holder
    FROM accounts_dep.person_temp t
    JOIN cmn_contractor.person p ON p.id = t.id_person
   WHERE t.id_smena = r.id AND p.s_code ~ '^[0-9]+$' AND p.s_code::integer = r.w_id
   LIMIT 1;

  SELECT array_agg(m.id_person ORDER BY m.first_row), array_agg(m.code ORDER BY m.first_row)
    INTO persons, codes
    FROM (SELECT t.id_person, min(t.id) AS first_row, min(p.s_code)::integer AS code
            FROM accounts_dep.person_temp t
            JOIN cmn_contractor.person p ON p.id = t.id_person
           WHERE t.id_smena = r.id AND t.id_smena_share IS NULL
             AND p.s_code ~ '^[0-9]+$' AND t.id_person IS DISTINCT FROM holder
           GROUP BY t.id_person) m;

  IF holder IS NOT NULL THEN
    persons := holder || coalesce(persons, '{}');
    codes := r.w_id || coalesce(codes, '{}');
  END IF;
  n := coalesce(array_length(persons, 1), 0);

  IF n = 0 THEN
    RETURN;
  END IF;

  unit := CASE WHEN r.kol_vo = trunc(r.kol_vo) THEN 1
               ELSE power(10::numeric, -greatest(scale(r.kol_vo::numeric), 3)) END;
  kol_u := round(r.kol_vo::numeric / unit);
  shares := ARRAY[r.id];
  kols := ARRAY[]::double precision[];
  FOR i IN 1 .. n LOOP
    kols := kols || (accounts_dep.share_of(kol_u, n, i) * unit)::double precision;
  END LOOP;

  FOR i IN 2 .. n LOOP
    INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color,
                                    time, vvod, ok, prize, id_doc, id_doc_item,
                                    f_gds_qty_use, id_gds_use, id_cons_use)
    VALUES (codes[i], r.i_id, r.o_id, r.cena, kols[i],
            accounts_dep.share_of(r.brak, n, i), r.data, r.smena, r.color,
            accounts_dep.share_of(r.time, n, i), r.vvod, r.ok, r.prize, r.id_doc,
            r.id_doc_item, r.f_gds_qty_use, r.id_gds_use, r.id_cons_use)
    RETURNING id INTO new_id;
    shares := shares || new_id;
  END LOOP;

  UPDATE accounts_dep.smena
     SET w_id = codes[1], kol_vo = kols[1],
         brak = accounts_dep.share_of(r.brak, n, 1),
         time = accounts_dep.share_of(r.time, n, 1)
   WHERE id = r.id;

  FOR u IN SELECT * FROM accounts_dep.smena_gds_use WHERE id_smena = r.id ORDER BY id LOOP
    taken := 0;
    FOR i IN 2 .. n LOOP
      q := round(u.f_qty_use::numeric
                 * CASE WHEN r.kol_vo = 0 THEN 1.0 / n
                        ELSE kols[i]::numeric / r.kol_vo::numeric END, 4);
      IF q > 0 THEN
        INSERT INTO accounts_dep.smena_gds_use (id_smena, id_gds_use, f_qty_use, id_cons_use)
        VALUES (shares[i], u.id_gds_use, q, u.id_cons_use);
        taken := taken + q;
      END IF;
    END LOOP;
    UPDATE accounts_dep.smena_gds_use SET f_qty_use = u.f_qty_use::numeric - taken
     WHERE id = u.id;
  END LOOP;

  FOR i IN 1 .. n LOOP
    UPDATE accounts_dep.person_temp SET id_smena_share = shares[i]
     WHERE id_smena = r.id AND id_person = persons[i] AND id_smena_share IS NULL;
  END LOOP;

  PERFORM accounts_dep.h_tabel__post_day(w, r.smena, r.data)
     FROM (SELECT DISTINCT unnest(codes || r.w_id) AS w) ws
    WHERE w IS NOT NULL;
END
$$;

RESET ROLE;

-- ==== db/066_oper_first_norm.sql
SET ROLE sys;

-- The client enters a new operation's minimum rate only into cena_new; the
-- operation becomes usable once it has a norm, so give it its first one.
CREATE FUNCTION accounts_dep.oper__first_norm()
RETURNS trigger LANGUAGE plpgsql AS
$$
BEGIN
  IF NEW.cena_new IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM accounts_dep.norm n WHERE n.o_id = NEW.id) THEN
    INSERT INTO accounts_dep.norm (o_id, norma, price, prize)
    VALUES (NEW.id, 1, NEW.cena_new, 0);
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER oper_first_norm
  AFTER INSERT ON accounts_dep.oper
  FOR EACH ROW EXECUTE FUNCTION accounts_dep.oper__first_norm();

RESET ROLE;

-- ==== db/070_indexes.sql
-- Indexes for the client's queries: the journal (date and shift), the timesheet
-- (month), the record editor's material and brigade lists and the price lists.
-- No index on a person's code read as an integer: it would refuse a person
-- whose code is not digits, and that person belongs to the personnel system.
SET ROLE sys;
CREATE INDEX smena_data_smena ON accounts_dep.smena (data, smena);
CREATE INDEX smena_w_id_smena_data ON accounts_dep.smena (w_id, smena, data);
CREATE INDEX smena_id_doc ON accounts_dep.smena (id_doc);
CREATE INDEX h_tabel_month_year ON accounts_dep.h_tabel (month, year);
CREATE INDEX h_tabel_w_id_smena_month_year ON accounts_dep.h_tabel (w_id, smena, month, year);
CREATE INDEX smena_gds_use_id_smena ON accounts_dep.smena_gds_use (id_smena);
CREATE INDEX smena_gds_use_id_cons_use ON accounts_dep.smena_gds_use (id_cons_use);
CREATE INDEX person_temp_id_smena ON accounts_dep.person_temp (id_smena);
CREATE INDEX norm_o_id ON accounts_dep.norm (o_id);
CREATE INDEX oper_i_id ON accounts_dep.oper (i_id);
RESET ROLE;

CREATE INDEX person_s_code ON cmn_contractor.person (s_code);
CREATE INDEX movement_id_employee ON hrms_movement.movement (id_employee);
CREATE INDEX doc_item_id_doc ON mnf_doc.doc_item (id_doc);
CREATE INDEX consignment_id_gds ON cmn_gds_and_srv.consignment (id_gds, d_date);
CREATE INDEX gds_id_izdel ON cmn_gds_and_srv.gds (id_izdel);
