function RunScript()
	WalkToPoint("customer", {x = "1840", y = "3962", speed = "170"})
	RemoveBird("customer")
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
