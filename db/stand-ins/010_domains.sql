-- Types shared by all schemas; the client casts to them by their bare names.
CREATE DOMAIN public.t_id      AS numeric(15, 0);
CREATE DOMAIN public.t_integer AS integer;
CREATE DOMAIN public.t_float   AS double precision;
CREATE DOMAIN public.t_code    AS varchar(254);
CREATE DOMAIN public.t_date    AS date;
