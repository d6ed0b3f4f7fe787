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
