function RunScript()
	GetBird("customer")
	SetBirdToPoint("customer", {x = "1840", y = "3962"})
	WalkToPoint("customer", {x = "4120", y = "3640", speed = "170"})
	PlayAnimation("customer", {animation = "DL_breath", loop = "1", delay = "0.1", skin = "default", dir = "1", name = "customer"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
