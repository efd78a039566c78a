mkdir domain
