function RunScript()
	GetBird("customer2")
	SetBirdToPoint("customer2", {x = "1840", y = "3962"})
	WalkToPoint("customer2", {x = "3958", y = "3678", speed = "170"})
	PlayAnimation("customer2", {animation = "DL_breath", loop = "1", delay = "0.1", skin = "default", dir = "1", name = "customer2"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
