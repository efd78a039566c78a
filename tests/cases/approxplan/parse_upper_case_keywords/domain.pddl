; Keywords are lower case only: DEFINE is a name here.
(DEFINE (DOMAIN shout))
