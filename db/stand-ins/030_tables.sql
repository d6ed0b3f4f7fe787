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
